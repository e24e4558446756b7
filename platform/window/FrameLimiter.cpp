#include "platform/window/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace platform {

FrameLimiter::FrameLimiter()
    : FrameLimiter(
          [] {
              using namespace std::chrono;
              return duration<double>(steady_clock::now().time_since_epoch()).count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

FrameLimiter::FrameLimiter(Clock clock, Sleep sleep) : _clock(std::move(clock)), _sleep(std::move(sleep)) {}

void FrameLimiter::SetTargetFrameRate(int fps) {
    if (fps != _fps) _started = false;
    _fps = fps;
}

void FrameLimiter::EndFrame() {
    if (_fps <= 0) return;
    double period = 1.0 / _fps;
    double now = _clock();
    if (!_started || now > _due + period) {
        // First frame, or more than a frame late: pace from now on, no burst of short frames.
        _started = true;
        _due = now + period;
        return;
    }
    if (_due > now) _sleep(_due - now);
    _due += period;
}

}  // namespace platform
