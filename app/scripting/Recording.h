// Recording: what reached a world from outside during a run, frame by frame, so that
// `windcharge run --replay FILE` can play it again to the same end state: every finger
// report, pause and resume, wall-clock move, time-scale change and console line, each with the frame
// it arrived before, plus the seed, the frame step and the run's length. A recording of
// live play also holds each frame's step and the wall clock read before it. Text, one
// entry a line (the format is in docs/scripting.md); numbers are written so that they
// read back bit for bit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/RawTouch.h"

namespace scripting {

struct RecordedEvent {
    enum Kind { Touch, Pause, Resume, Clock, TimeScale, Step, WallClock, Console } kind;
    std::int64_t frame;          // frames played before it arrived
    platform::RawTouch touch{};  // Touch
    double value = 0;            // Clock: seconds moved; TimeScale: the scale; Step: this frame's seconds
    std::int64_t ticks = 0;      // WallClock: the wall clock now, in DateTime ticks
    std::string text{};          // Console: the line typed into the developer console
};

class Recording {
public:
    std::uint64_t seed = 1;
    double dt = 1.0 / 60;     // the step of frames without a Step entry
    std::int64_t start = 0;   // the wall clock when the world was made, in DateTime ticks; 0: the default
    std::int64_t frames = 0;  // the run's length
    std::vector<RecordedEvent> events;

    std::string Text() const;
    // Throws std::runtime_error naming `source` and the line of the first fault.
    static Recording Parse(std::string_view text, const std::string& source = "recording");
    static Recording Load(const std::string& path);
    void Save(const std::string& path) const;
};

}  // namespace scripting
