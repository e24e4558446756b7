// A fresh temporary folder per test, removed afterwards. Tests never touch a real
// user's data folder.
#pragma once
#include <filesystem>
#include <random>
#include <string>

namespace testing_support {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        _path =
            std::filesystem::temp_directory_path() / ("windcharge-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
