# The page: windcharge.js + windcharge.wasm + index.html at the top of the build folder,
# served as they are (scripts/web). The play world, its wiring and the state dump come
# from app/; the fonts are embedded at the paths the desktop reads them from, so both
# builds draw text with the same files.
add_executable(windcharge
  web/WebMain.cpp PlayWorld.cpp ContentSelection.cpp DemoWorld.cpp DeveloperConsole.cpp GameConsoleCommands.cpp
  scripting/ScreenPoints.cpp scripting/StateDump.cpp)
target_link_libraries(windcharge PRIVATE wc_platform wc_game wc_engine wc_content wc_web_headers wc_warnings)
set(WC_FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${WC_FONT_DIR}/${font})
    message(FATAL_ERROR "web build: ${WC_FONT_DIR}/${font} is missing (fonts-dejavu-core; scripts/setup installs it)")
  endif()
  target_link_options(windcharge PRIVATE "SHELL:--embed-file ${WC_FONT_DIR}/${font}@${WC_FONT_DIR}/${font}")
  set_property(TARGET windcharge APPEND PROPERTY LINK_DEPENDS ${WC_FONT_DIR}/${font})
endforeach()
target_link_options(windcharge PRIVATE
  -sENVIRONMENT=web
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -lidbfs.js
  -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['ccall']")
set_target_properties(windcharge PROPERTIES
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  # Emscripten's optimiser runs Node scripts that need acorn, which Debian keeps in its
  # own Node module folder (node-acorn).
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
configure_file(web/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)
