// A fresh folder for a benchmark's saves, removed afterwards.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench_support {

struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("windcharge-bench-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace bench_support
