/*
 * Picks the per-user folder from the environment, creates it and builds file paths inside it.
 * Resolve and PathOf only compute paths, so Ensure has to run before a file can be created in a
 * new folder.
 */
#include "engine/io/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/io/FileIO.h"

namespace engine {

std::filesystem::path DataFolder::Resolve(std::string_view applicationFolder,
                                          const std::optional<std::filesystem::path>& override) {
    if (override && !override->empty()) return *override;
    const std::filesystem::path name(applicationFolder);
    // A relative XDG_DATA_HOME is passed over like an empty one, and HOME decides instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / name;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw std::runtime_error("data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    return std::filesystem::path(home) / ".local" / "share" / name;
}

void DataFolder::Ensure(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        if (current.empty() || std::filesystem::exists(current)) continue;
        // EEXIST is accepted because another process may make the folder after the check above;
        // the last test still rejects a plain file there.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST)
            throw IoError(current.string(), std::strerror(errno));
    }
    if (!std::filesystem::is_directory(folder)) throw IoError(folder.string(), "not a folder");
}

std::string DataFolder::PathOf(const std::filesystem::path& folder, const std::string& fileName) {
    std::string path = folder.string();
    // Both "saves" and "saves/" give "saves/a.json"; an empty folder gives the bare file name.
    if (!path.empty() && path.back() != Separator) path += Separator;
    return path + fileName;
}

}  // namespace engine
