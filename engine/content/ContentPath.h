// ContentPath: the one place that decides what a path inside the content folder may be.
// Paths are relative to the folder's top, with '/' between names. Absolute paths,
// backslashes and '..' that climbs above the top are refused before any file is looked
// up, so a reference can never reach outside the content.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The path in normal form ("a/./b//c.json" -> "a/b/c.json"), or none with `problem` set.
std::optional<std::string> NormalizeContentPath(std::string_view path, std::string* problem);

}  // namespace engine
