/*
 * Brings a path into one normal spelling by its text alone, without asking the file system: it
 * refuses bad forms first, then splits the rest at '/' and joins the names that remain.
 */
#include "engine/content/ContentPath.h"

#include <cctype>
#include <vector>

namespace engine {

std::optional<std::string> NormalizeContentPath(std::string_view path, std::string* problem) {
    auto refuse = [&](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty path");
    if (path.find('\0') != std::string_view::npos) return refuse("path holds a NUL character");
    if (path.find('\\') != std::string_view::npos)
        return refuse("path '" + std::string(path) + "' holds a backslash; use '/'");
    bool driveLetter = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    if (path.front() == '/' || driveLetter)
        return refuse("absolute path '" + std::string(path) + "' refused: paths are relative to the content folder");

    std::vector<std::string_view> names;
    std::size_t start = 0;
    // The <= also lets through the empty piece after a trailing '/': for "a/" start goes 0, 2, 3
    // and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view name = path.substr(start, end - start);
        // Takes back the last name kept: "a/../b.json" gives "b.json", while in "a/../../b.json"
        // the second '..' finds none and the path is refused.
        if (name == "..") {
            if (names.empty()) return refuse("path '" + std::string(path) + "' leaves the content folder");
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    if (names.empty()) return refuse("path '" + std::string(path) + "' names the content folder itself");
    std::string out;
    for (std::string_view name : names) {
        if (!out.empty()) out += '/';
        out += name;
    }
    return out;
}

}  // namespace engine
