// InputCallbacks: what a front end's event source reports, the same for the SDL window
// (InputTranslator) and the browser page (WebInput). Each is optional.
#pragma once
#include <functional>
#include <string>

#include "platform/input/RawTouch.h"

namespace platform {

// Enter, Backspace and Escape are for typing into the console.
enum class FrontEndKey { Console, FullScreen, Screenshot, Enter, Backspace, Escape };

struct InputCallbacks {
    std::function<void(const RawTouch&)> touch = {};
    std::function<void()> pause = {};
    std::function<void()> resume = {};
    std::function<void()> quit = {};
    std::function<void(FrontEndKey)> key = {};
    std::function<void()> resized = {};
    std::function<void(const std::string&)> text = {};
};

}  // namespace platform
