// ScriptRunner: plays a parsed Script on a world with no window. Frames are fixed steps
// of the run's dt; the wall clock is a ManualWallClock the script moves. Fingers go
// through the same path as the window's (app::FeedTouch: the finger feed and the UI's
// pointer), named objects are found by name and seen through the main camera, buttons
// are tapped at the centre of their screen rectangle. Depends on: Script, StateDump,
// app/PlayWorld (FeedTouch), engine/core, engine/render (Camera), engine/ui.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>

#include <glm/vec2.hpp>

#include "app/scripting/Recording.h"
#include "app/scripting/Script.h"
#include "platform/input/RawTouch.h"

namespace engine {
class ManualWallClock;
class World;
}  // namespace engine

namespace scripting {

// A command that cannot run on this world (an unknown object or button), with its line.
class ScriptRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
public:
    struct Options {
        double dt = 1.0 / 60;
        // The run stops after this many frames, even mid-script; the game runs on to it
        // after the script ends. None: the run ends with the script.
        std::optional<std::int64_t> frameLimit;
        // Where `dump` without a file writes, and the end state; none: `out`.
        std::optional<std::filesystem::path> dumpFile;
        std::ostream* out = nullptr;
        std::string source = "script";
        // When set, everything that reaches the world from outside is recorded here, with
        // the run's dt (the seed is the caller's to fill in).
        Recording* recording = nullptr;
        // Asked before every frame; true quits through the game (which saves), as `quit`
        // does: SIGTERM and SIGINT reach a headless run this way.
        std::function<bool()> quitRequested;
    };

    ScriptRunner(engine::World& world, engine::ManualWallClock& clock, Options options);

    // After every frame (a screenshot run draws there).
    std::function<void()> afterFrame;
    // When set, Run plays frames until it holds (at most a minute of game time) before the
    // script's first command; `clock` lines at the top still come first, as the time the
    // game starts at.
    std::function<bool()> startWhen;
    // Every finger report, with the frame it arrives before (for recordings).
    std::function<void(std::int64_t frame, const platform::RawTouch& touch)> onTouch;

    // Plays the script, then frames up to the limit. Ends early on `quit` (the world
    // has quit then) or at the limit. With a dump file, the end state is written there.
    void Run(const Script& script);

    // Plays a recording's events at their frames, then frames to its end (or the limit).
    // The run's dt should be the recording's. With a dump file, the end state is written there.
    void Replay(const Recording& recording);

    // One finger report into the world, as the window would deliver it.
    void Touch(const platform::RawTouch& touch);
    // One frame; false once the frame limit is reached or a quit was asked for (nothing runs then).
    bool Step();
    // Frames until `ready` holds (checked before each), or to the frame limit; throws
    // ScriptRunError when `seconds` of frames pass first.
    void StepUntil(const std::function<bool()>& ready, double seconds);

    std::int64_t Frames() const { return _frames; }
    bool HasQuit() const { return _quit; }

private:
    void Execute(const Command& command);
    void Act(const Command& command);
    void Apply(const RecordedEvent& event);
    void Record(RecordedEvent event);
    void Finish();
    void RunFor(double seconds);
    void RunUntilShown(const Until& until, int line);
    bool Shown(const std::string& name) const;
    glm::vec2 ScreenPoint(const Target& target, int line) const;
    glm::vec2 ButtonCentre(const std::string& name, int line) const;
    void WriteDump(const std::string& path);
    [[noreturn]] void Fail(int line, const std::string& message) const;

    engine::World& _world;
    engine::ManualWallClock& _clock;
    Options _options;
    std::int64_t _frames = 0;
    bool _quit = false;
    bool _stopped = false;
    // A recorded step for the next frame only.
    std::optional<double> _stepDt;
    // Where each finger is, for `up` without a target.
    glm::vec2 _fingers[10]{};
};

}  // namespace scripting
