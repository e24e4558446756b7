// FrameLimiter: paces frames to a target frame rate when vsync does not (vsync off, or it
// could not be set). After a long frame it starts afresh instead of rushing frames to catch
// up. The clock and the sleep are injected so the pacing can be checked without waiting.
#pragma once
#include <functional>

namespace platform {

class FrameLimiter {
public:
    using Clock = std::function<double()>;  // seconds, monotonic
    using Sleep = std::function<void(double seconds)>;

    FrameLimiter();  // the steady clock and a real sleep
    FrameLimiter(Clock clock, Sleep sleep);

    // <= 0: no limit.
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return _fps; }

    // Called once at the end of every frame; sleeps until the next frame is due.
    void EndFrame();

private:
    Clock _clock;
    Sleep _sleep;
    int _fps = 0;
    bool _started = false;
    double _due = 0;  // when the current frame may end
};

}  // namespace platform
