# The header-only libraries of the web build. Emscripten's system root does not see
# /usr/include (its own C library lives there), so each library's folder is linked into
# one include folder of the build tree and given by include path, with the same target
# names the desktop build gets from find_package.
set(WC_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${WC_WEB_INCLUDE})
foreach(folder glm nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "web build: /usr/include/${folder} is missing (scripts/setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${WC_WEB_INCLUDE}/${folder} SYMBOLIC)
endforeach()
# The glTF reader is one header.
if(NOT EXISTS /usr/include/tiny_gltf.h)
  message(FATAL_ERROR "web build: /usr/include/tiny_gltf.h is missing (scripts/setup installs it)")
endif()
file(CREATE_LINK /usr/include/tiny_gltf.h ${WC_WEB_INCLUDE}/tiny_gltf.h SYMBOLIC)

add_library(wc_web_headers INTERFACE)
target_include_directories(wc_web_headers SYSTEM INTERFACE ${WC_WEB_INCLUDE} ${WC_WEB_INCLUDE}/stb)
add_library(glm::glm ALIAS wc_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS wc_web_headers)

# Exceptions carry the game's errors, so they are caught in the browser too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its C++ library has only <experimental/coroutine> (engine/core/Coroutine.h picks it),
# which clang 14 accepts with a deprecation warning.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# fmt's compiled part is built once (cmake/WebFmt.cpp; here, so it gets the options above)
# rather than FMT_HEADER_ONLY, which has every file that formats compile it again.
add_library(wc_web_fmt STATIC ${CMAKE_CURRENT_LIST_DIR}/WebFmt.cpp)
target_link_libraries(wc_web_fmt PUBLIC wc_web_headers)
add_library(fmt::fmt ALIAS wc_web_fmt)
