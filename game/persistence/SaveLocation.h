// SaveLocation: where a save manager keeps its file, and the clock that dates
// set-aside copies of damaged files. DataManager fills it from its world.
#pragma once
#include <filesystem>

#include "engine/core/Clock.h"

struct SaveLocation {
    std::filesystem::path folder;
    // Borrowed; must outlive the managers that use it.
    const engine::WallClock* wallClock = nullptr;
};
