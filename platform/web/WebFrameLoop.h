// WebFrameLoop: the browser's animation frames as the game's frame clock. `frame` runs
// once per frame the browser draws (requestAnimationFrame: the display's rate, none while
// the page is hidden) with the frame's time in seconds since the loop began; returning
// false ends the loop. Browser build only.
#pragma once
#include <functional>

namespace platform {

class WebFrameLoop {
public:
    static void Run(std::function<bool(double seconds)> frame);
};

}  // namespace platform
