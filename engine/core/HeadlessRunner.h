// Runs a world with no window: N frames at a fixed step of the manual clock.
#pragma once
#include "engine/core/World.h"

namespace engine {

struct HeadlessRunner {
    // Runs up to `frames` frames of `dt` seconds; stops early once the world quits.
    // Returns the number of frames run.
    static int Run(World& world, int frames, double dt) {
        int run = 0;
        for (; run < frames && !world.QuitRequested(); ++run) world.Tick(dt);
        return run;
    }
    static int RunSeconds(World& world, double seconds, double dt) {
        return Run(world, static_cast<int>(seconds / dt + 0.5), dt);
    }
};

}  // namespace engine
