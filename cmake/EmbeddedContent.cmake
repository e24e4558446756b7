# wc_content: the content/ folder embedded into a library at build time. The generated
# source lives in the build tree only; it is rebuilt when a content file changes, is
# added or is removed.
set(WC_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)
set(WC_CONTENT_CPP ${PROJECT_BINARY_DIR}/generated/EmbeddedContent.cpp)
file(GLOB_RECURSE WC_CONTENT_FILES CONFIGURE_DEPENDS ${WC_CONTENT_DIR}/*)
# A file that changes whenever the list of content files does, so removing a file
# regenerates too (the glob above re-runs the configure step when the list changes).
string(REPLACE ";" "\n" WC_CONTENT_LIST "${WC_CONTENT_FILES}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/content-files.txt CONTENT "${WC_CONTENT_LIST}\n")

add_custom_command(
  OUTPUT ${WC_CONTENT_CPP}
  COMMAND ${CMAKE_COMMAND} -DCONTENT_DIR=${WC_CONTENT_DIR} -DOUTPUT=${WC_CONTENT_CPP} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedContent.cmake
  DEPENDS ${WC_CONTENT_FILES} ${PROJECT_BINARY_DIR}/generated/content-files.txt ${PROJECT_SOURCE_DIR}/cmake/EmbedContent.cmake
  COMMENT "Embedding content/"
  VERBATIM)
add_library(wc_content STATIC ${WC_CONTENT_CPP})
target_link_libraries(wc_content PUBLIC wc_engine)
