// ScratchFolder: a fresh folder under the system's temporary folder, removed with
// everything in it when the object goes. Headless runs and the bot's worlds save into
// one, so they never touch a player's data folder. Safe to make on several threads at once.
#pragma once
#include <filesystem>

namespace app {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace app
