// Files for a test: text written into a folder by relative path (the folders on the way
// made), a set of them at once (a content folder), and a file's text read back whole.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testing_support {

inline void WriteFile(const std::filesystem::path& folder, const std::string& path, const std::string& text) {
    const std::filesystem::path file = folder / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline void WriteFiles(const std::filesystem::path& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) WriteFile(folder, path, text);
}

// The whole text; empty when the file is missing.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
