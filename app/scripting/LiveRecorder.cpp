/*
 * Turns live input and frame timing into a Recording. Callers leave the frame as 0, and Add stamps
 * each event with the number of frames finished so far, so what arrives between frames belongs to
 * the frame about to run.
 */
#include "app/scripting/LiveRecorder.h"

namespace scripting {

LiveRecorder::LiveRecorder(engine::ManualWallClock& clock, std::uint64_t seed) : _clock(clock) {
    _recording.seed = seed;
    _recording.start = clock.UtcNow().ticksSinceEpoch;
}

void LiveRecorder::Add(RecordedEvent event) {
    event.frame = _recording.frames;
    _recording.events.push_back(event);
}

void LiveRecorder::Touch(const platform::RawTouch& touch) { Add({RecordedEvent::Touch, 0, touch}); }
void LiveRecorder::Pause() { Add({RecordedEvent::Pause, 0}); }
void LiveRecorder::Resume() { Add({RecordedEvent::Resume, 0}); }
void LiveRecorder::Console(const std::string& line) { Add({.kind = RecordedEvent::Console, .frame = 0, .text = line}); }

void LiveRecorder::BeginFrame(engine::DateTime now, double dt) {
    _clock.Set(now);
    // The time goes in ahead of the step, both under the same frame number.
    Add({RecordedEvent::WallClock, 0, {}, 0, now.ticksSinceEpoch});
    Add({RecordedEvent::Step, 0, {}, dt});
}

}  // namespace scripting
