# Writes a C++ source holding every file of the content folder (path -> bytes), so the
# game runs with no content folder. Run as a script at build time:
#   cmake -DCONTENT_DIR=... -DOUTPUT=... -P EmbedContent.cmake
# Hidden files (a name starting with '.') are left out, as the folder reader skips them.
file(GLOB_RECURSE files RELATIVE "${CONTENT_DIR}" "${CONTENT_DIR}/*")
list(SORT files)

string(REPEAT "0x..," 32 lineOfBytes)
set(entries "")
set(arrays "")
set(index 0)
foreach(path IN LISTS files)
  if(path MATCHES "(^|/)\\.")
    continue()
  endif()
  file(READ "${CONTENT_DIR}/${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Keep lines short for the compiler's sake.
  string(REGEX REPLACE "(${lineOfBytes})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n${bytes}0x00};\n")
  string(REPLACE "\\" "\\\\" escaped "${path}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  string(APPEND entries "    {\"${escaped}\", kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(text "// Generated from content/ by cmake/EmbedContent.cmake at build time. Do not edit.
#include \"engine/content/EmbeddedContent.h\"

namespace {
${arrays}
// The last entry only keeps the table non-empty.
const engine::EmbeddedFile kFiles[] = {
${entries}    {nullptr, nullptr, 0},
};
}  // namespace

std::span<const engine::EmbeddedFile> engine::EmbeddedContentFiles() {
    return {kFiles, sizeof kFiles / sizeof kFiles[0] - 1};
}
")
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
