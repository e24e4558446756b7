#include "app/ScratchFolder.h"

#include <fmt/format.h>

#include <atomic>

#include <unistd.h>

namespace app {

ScratchFolder::ScratchFolder() {
    // Parallel simulations make their folders at the same time: the count must not race.
    static std::atomic<int> count{0};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
        _path = base / fmt::format("windcharge-run-{}-{}-{}", ::getpid(), count++, attempt);
        if (std::filesystem::create_directory(_path)) break;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace app
