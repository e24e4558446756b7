// DataFolder: the player's data folder, where preferences and saves live.
// Default: $XDG_DATA_HOME/NAME, else ~/.local/share/NAME, where the application names
// its own folder; --data-dir overrides it. The folder is created private to the user (0700).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // The folder to use: the override when given, else the per-user default for the
    // application's own folder name.
    static std::filesystem::path Resolve(std::string_view applicationFolder,
                                         const std::optional<std::filesystem::path>& override);
    // Creates the folder (and parents) if missing, with 0700 on the ones it makes.
    // Failures are IoErrors naming the folder that could not be made.
    static void Ensure(const std::filesystem::path& folder);
    // The platform's directory separator.
    static constexpr char Separator = std::filesystem::path::preferred_separator;
    // Folder + separator + file name, as the save files name their paths.
    static std::string PathOf(const std::filesystem::path& folder, const std::string& fileName);
};

}  // namespace engine
