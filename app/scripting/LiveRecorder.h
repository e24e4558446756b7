// LiveRecorder: the recording of live play (`windcharge play --record FILE`). The window
// delivers finger reports, pauses and resumes between frames; each frame's step and the
// wall clock read before it are recorded too, and the world reads that clock (sampled
// once a frame), so that `run --replay` sees exactly what the played world saw.
// Depends on: Recording, engine/core (ManualWallClock).
#pragma once
#include <cstdint>

#include "app/scripting/Recording.h"
#include "engine/core/Clock.h"

namespace scripting {

class LiveRecorder {
public:
    // `clock` is the played world's wall clock; its time now is the recording's start.
    LiveRecorder(engine::ManualWallClock& clock, std::uint64_t seed);

    void Touch(const platform::RawTouch& touch);
    void Pause();
    void Resume();
    // A line typed into the developer console, before it runs.
    void Console(const std::string& line);
    // Before a frame of `dt` seconds: the world's clock is set to `now` and both are recorded.
    void BeginFrame(engine::DateTime now, double dt);
    // After the frame ran.
    void EndFrame() { ++_recording.frames; }

    const Recording& Result() const { return _recording; }

private:
    void Add(RecordedEvent event);

    engine::ManualWallClock& _clock;
    Recording _recording;
};

}  // namespace scripting
