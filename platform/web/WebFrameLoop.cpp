/*
 * Runs a callback on the browser's animation frames, with a heap-allocated state that outlives Run
 * and is freed when the callback returns false.
 */
#include "platform/web/WebFrameLoop.h"

#include <emscripten/html5.h>

#include <optional>
#include <utility>

namespace platform {
namespace {

struct Loop {
    std::function<bool(double)> frame;
    std::optional<double> startMs;
};

EM_BOOL AnimationFrame(double timeMs, void* user) {
    auto* loop = static_cast<Loop*>(user);
    // The first frame sets the origin, so it is passed 0 seconds.
    if (!loop->startMs) loop->startMs = timeMs;
    if (loop->frame((timeMs - *loop->startMs) / 1000.0)) return EM_TRUE;
    // Freed just before EM_FALSE, which stops further calls with this pointer.
    delete loop;
    return EM_FALSE;
}

}  // namespace

void WebFrameLoop::Run(std::function<bool(double)> frame) {
    emscripten_request_animation_frame_loop(AnimationFrame, new Loop{std::move(frame), std::nullopt});
}

}  // namespace platform
