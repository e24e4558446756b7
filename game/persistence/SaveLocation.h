// SaveLocation: where a save manager keeps its file, the clock that dates set-aside
// copies of damaged files and where failed writes are reported. DataManager fills it
// from its world.
#pragma once
#include <filesystem>

#include "engine/core/Clock.h"

namespace engine {
class SaveStatus;
}

namespace game {

struct SaveLocation {
    std::filesystem::path folder;
    // Borrowed; must outlive the managers that use it.
    const engine::WallClock* wallClock = nullptr;
    // Borrowed; null lets a failed write throw its IoError.
    engine::SaveStatus* status = nullptr;
};

}  // namespace game
