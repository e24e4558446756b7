/*
 * Plays a parsed script or a recording against a world, one fixed-step frame at a time. Run hands
 * each command to Execute, which calls Act; from there finger reports go through Touch, other
 * recordable events through Apply, and game time passes in Step. Replay feeds stored events into
 * the same Apply, so both kinds of run change the world by the same route. Touch and Apply stamp
 * an event with the current frame count before it takes effect, so a recording can put it back
 * before the same tick. _quit and _stopped end the loops, and Finish stores the frame count and
 * the end state.
 */
#include "app/scripting/ScriptRunner.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/PlayWorld.h"
#include "app/scripting/ScreenPoints.h"
#include "app/scripting/StateDump.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/io/FileIO.h"
#include "engine/io/TextExcerpt.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace scripting {

namespace {

// Seconds of game time the world may take to become ready for a script.
constexpr double kStartWithin = 60;

}  // namespace

// Joins the lambdas given to std::visit into one callable that is chosen by the type of the
// alternative. The using-declaration brings every base's call operator into one overload set;
// without it the call would be ambiguous.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets Act write Overloaded{...} and have the closure types deduced, as they have no names to
// spell out.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// The world and the clock are kept by reference and must outlive the runner.
ScriptRunner::ScriptRunner(engine::World& world, engine::ManualWallClock& clock, Options options)
    : _world(world), _clock(clock), _options(std::move(options)) {
    // WriteDump dereferences the stream without a check, so a null one is replaced here.
    if (!_options.out) _options.out = &std::cout;
    // Recorded events are placed by frame number, which stands for a time only together with the
    // step.
    if (_options.recording) _options.recording->dt = _options.dt;
}

void ScriptRunner::Run(const Script& script) {
    const auto& commands = script.Commands();
    auto first = commands.begin();
    // Clock moves at the top run before any frame is played, so the first tick already sees the
    // moved time. The loop stops at the first command of another kind, and later clock moves run
    // in their place.
    for (; first != commands.end() && std::holds_alternative<MoveClock>(first->action); ++first) Execute(*first);
    // A frame limit or a quit can end this wait without an error; the check in the loop below then
    // keeps the commands from running.
    if (startWhen) StepUntil(startWhen, kStartWithin);
    for (auto command = first; command != commands.end(); ++command) {
        // A command cut short by the limit or a quit returns normally, so the flags have to be
        // tested between commands.
        if (_stopped || _quit) break;
        Execute(*command);
    }
    // Step ends this loop at the limit. Without a limit only a quit could end it, hence the
    // condition.
    if (_options.frameLimit)
        while (!_quit && Step()) {
        }
    Finish();
}

void ScriptRunner::Replay(const Recording& recording) {
    for (const RecordedEvent& event : recording.events) {
        // An event is applied once as many frames have been played as its number says: one stamped
        // 3 comes after the third tick and before the fourth. Events of the same frame follow one
        // another with no tick between, in list order.
        while (_frames < event.frame && Step()) {
        }
        if (_stopped || _quit) break;
        Apply(event);
    }
    // Plays the frames that followed the last event, so the replay is as long as the recorded run.
    while (_frames < recording.frames && Step()) {
    }
    Finish();
}

void ScriptRunner::Finish() {
    if (_options.recording) _options.recording->frames = _frames;
    // The empty path makes WriteDump choose the dump file. A run that has quit writes no end
    // state.
    if (_options.dumpFile && !_quit) WriteDump({});
}

void ScriptRunner::Record(RecordedEvent event) {
    // The caller's frame number is overwritten, which is why Act can pass 0 and a replay that is
    // itself recorded gets its own numbering.
    event.frame = _frames;
    if (_options.recording) _options.recording->events.push_back(event);
}

void ScriptRunner::Apply(const RecordedEvent& event) {
    switch (event.kind) {
        case RecordedEvent::Touch:
            // Touch records the event itself; a Record call here would store it twice.
            Touch(event.touch);
            break;
        case RecordedEvent::Pause:
            Record(event);
            _world.SetApplicationPaused(true);
            break;
        case RecordedEvent::Resume:
            Record(event);
            _world.SetApplicationPaused(false);
            break;
        case RecordedEvent::Clock:
            Record(event);
            // This moves the clock by an amount, whereas the WallClock event below sets it to an
            // absolute time.
            _clock.Advance(event.value);
            break;
        case RecordedEvent::TimeScale:
            Record(event);
            _world.GetTime().SetTimeScale(static_cast<float>(event.value));
            break;
        case RecordedEvent::Step:
            Record(event);
            // Takes effect in the next Step, which clears it again; later frames return to the
            // run's own step.
            _stepDt = event.value;
            break;
        case RecordedEvent::WallClock:
            Record(event);
            _clock.Set(engine::DateTime{event.ticks});
            break;
        case RecordedEvent::Console: {
            Record(event);
            const std::string answer = _world.Get<engine::ConsoleCommands>().Execute(event.text);
            engine::Log::Info(fmt::format("console> {}: {}", event.text, answer));
            break;
        }
    }
}

bool ScriptRunner::Step() {
    if (_quit) return false;
    // Asked before the limit is checked, so a quit request still reaches the world when the last
    // allowed frame has been played.
    if (_options.quitRequested && _options.quitRequested()) {
        _world.Quit();
        _quit = true;
        return false;
    }
    if (_options.frameLimit && _frames >= *_options.frameLimit) {
        // Unlike _quit, this flag leaves the world running, so Finish can still dump its state.
        _stopped = true;
        return false;
    }
    _world.Tick(_stepDt.value_or(_options.dt));
    _stepDt.reset();
    // Counted before the hook is called, so afterFrame sees a total that includes the frame just
    // played.
    ++_frames;
    if (afterFrame) afterFrame();
    return true;
}

void ScriptRunner::StepUntil(const std::function<bool()>& ready, double seconds) {
    // Rounds up to whole frames: 0.31 s at 1/60 s is 18.6, so 19 frames. The small subtraction
    // keeps a rounding error from adding one: 18.0000000001 gives 18, not 19.
    const auto most = static_cast<std::int64_t>(std::ceil(seconds / _options.dt - 1e-9));
    for (std::int64_t i = 0; !ready(); ++i) {
        // Tested only after `ready` has failed again, so a condition that comes true on the very
        // last frame still counts.
        if (i == most)
            throw ScriptRunError(
                fmt::format("{}: the level was not ready after {} seconds of game time", _options.source, seconds));
        if (!Step()) return;
    }
}

void ScriptRunner::Touch(const platform::RawTouch& touch) {
    // The observer and the recording get the touch before the world does, with the number of
    // frames played so far.
    if (onTouch) onTouch(_frames, touch);
    Record({RecordedEvent::Touch, 0, touch});
    // Ten positions are kept; a report with another id still reaches the world but is not
    // remembered.
    if (touch.id >= 0 && touch.id < 10) _fingers[touch.id] = {touch.x, touch.y};
    app::FeedTouch(_world, touch);
}

// Whole frames of the run's step: the time scale speeds the game clock, not the script.
void ScriptRunner::RunFor(double seconds) {
    // Zero seconds gives zero frames. Step can end the loop early at the frame limit or on a quit.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / _options.dt - 1e-9));
    for (std::int64_t i = 0; i < frames && Step(); ++i) {
    }
}

void ScriptRunner::Execute(const Command& command) {
    try {
        Act(command);
    } catch (const ScriptRunError&) {
        // This error already carries its source and line. It is caught first because it is a
        // std::exception too, and the handler below would add the prefix a second time.
        throw;
    } catch (const std::exception& e) {
        // What the world refused, at the line that asked for it.
        Fail(command.line, e.what());
    }
}

void ScriptRunner::Act(const Command& command) {
    const int line = command.line;
    std::visit(Overloaded{
                   [&](const Wait& c) { RunFor(c.seconds); },
                   [&](const Hold& c) { RunFor(c.seconds); },
                   [&](const FingerDown& c) {
                       // The target is resolved before the touch is sent, so an unknown object
                       // fails with no finger put down.
                       glm::vec2 at = ScreenPoint(c.at, line);
                       Touch({platform::RawTouch::Down, c.finger, at.x, at.y});
                   },
                   [&](const FingerMove& c) {
                       glm::vec2 at = ScreenPoint(c.to, line);
                       Touch({platform::RawTouch::Move, c.finger, at.x, at.y});
                   },
                   [&](const FingerUp& c) {
                       // With no target, the finger lifts where it was last reported, so the
                       // release adds no movement.
                       glm::vec2 at = _fingers[c.finger];
                       if (c.at) {
                           at = ScreenPoint(*c.at, line);
                           // The finger first moves to the target and then lifts there, both
                           // before the next frame.
                           Touch({platform::RawTouch::Move, c.finger, at.x, at.y});
                       }
                       Touch({platform::RawTouch::Up, c.finger, at.x, at.y});
                   },
                   [&](const Tap& c) {
                       // A press, one frame, a release: the button sees a whole click.
                       glm::vec2 at = ButtonCentre(c.button, line);
                       // The centre was measured once, so press and release land on the same point
                       // even if the button moves in the frame between.
                       Touch({platform::RawTouch::Down, 0, at.x, at.y});
                       Step();
                       Touch({platform::RawTouch::Up, 0, at.x, at.y});
                       Step();
                   },
                   [&](const Until& c) { RunUntilShown(c, line); },
                   [&](const SetTimeScale& c) {
                       // Going through Apply puts the change into the recording as well; the
                       // clock, pause and resume commands do the same.
                       Apply({RecordedEvent::TimeScale, 0, {}, c.scale});
                   },
                   [&](const MoveClock& c) {
                       Apply({RecordedEvent::Clock, 0, {}, c.seconds});
                   },
                   [&](const Pause&) {
                       Apply({RecordedEvent::Pause, 0});
                   },
                   [&](const Resume&) {
                       Apply({RecordedEvent::Resume, 0});
                   },
                   [&](const Quit&) {
                       _world.Quit();
                       // Makes Step refuse further frames and ends the command loop in Run.
                       _quit = true;
                   },
                   [&](const Dump& c) { WriteDump(c.path); },
                   [&](const ConsoleLine& c) {
                       // With no space in the text, find returns npos and substr takes all of it,
                       // so a command without arguments works too.
                       const std::string name = c.text.substr(0, c.text.find(' '));
                       // An unknown name is refused here, before Apply would record it.
                       if (!_world.Get<engine::ConsoleCommands>().Contains(name))
                           Fail(line, fmt::format("no console command '{}'", engine::TextExcerpt(name)));
                       Apply({.kind = RecordedEvent::Console, .frame = 0, .text = c.text});
                   },
               },
               command.action);
}

// NAME, or NAME/CHILD/... under an object of that name.
bool ScriptRunner::Shown(const std::string& name) const {
    // For "Panel/Row/Ok" the root is "Panel" and the rest, "Row/Ok", is looked up below it.
    const std::size_t slash = name.find('/');
    const std::string root = name.substr(0, slash);
    bool shown = false;
    _world.ForEachGameObject([&](engine::GameObject& object) {
        // Several objects may share the root's name and one shown match is enough; after it, the
        // remaining visits return at once.
        if (shown || object.Name() != root) return;
        const engine::Transform* found =
            slash == std::string::npos ? &object.GetTransform() : object.GetTransform().Find(name.substr(slash + 1));
        // A missing child counts as not shown rather than as an error, so a script can wait for an
        // object that does not exist yet.
        shown = found && found->GetGameObject().ActiveInHierarchy();
    });
    return shown;
}

// The game's own state says when the moment has come, so a script keeps up with changes
// to the balance; a moment that never comes stops the run.
void ScriptRunner::RunUntilShown(const Until& until, int line) {
    const auto frames = static_cast<std::int64_t>(std::ceil(until.limit / _options.dt - 1e-9));
    for (std::int64_t i = 0; !Shown(until.name); ++i) {
        // The name is looked up before each frame, so something already on screen costs no frames,
        // and a limit of 0 demands that it is shown right now.
        if (i >= frames) Fail(line, fmt::format("'{}' was not shown within {} s", until.name, until.limit));
        if (!Step()) return;
    }
}

glm::vec2 ScriptRunner::ScreenPoint(const Target& target, int line) const {
    if (!target.IsObject()) {
        // A finger goes a little past the edges, as a mouse dragged out of a window does;
        // a point screens away is a mistake in the script.
        const glm::vec2 at{*target.x, *target.y};
        const glm::vec2 screen = _world.Get<engine::UiSystem>().ScreenSize();
        // One extra screen is allowed on every side: at 1000x2000, x may run from -1000 to 2000
        // and y from -2000 to 4000.
        if (at.x < -screen.x || at.y < -screen.y || at.x > 2 * screen.x || at.y > 2 * screen.y)
            Fail(line, fmt::format("the point {} {} is far outside the {}x{} screen", at.x, at.y, screen.x, screen.y));
        return at;
    }
    try {
        // The position is taken once, when the command runs; a finger sent there does not follow
        // an object that moves on.
        return ObjectScreenPoint(_world, target.objectName);
    } catch (const TargetError& e) {
        Fail(line, e.what());
    }
}

glm::vec2 ScriptRunner::ButtonCentre(const std::string& name, int line) const {
    try {
        return UiElementCentre(_world, name);
    } catch (const TargetError& e) {
        Fail(line, e.what());
    }
}

void ScriptRunner::WriteDump(const std::string& path) {
    // The text is built before a destination is opened, so a world that cannot be dumped throws
    // without a file being written.
    const std::string text = StateDump::Text(_world);
    if (!path.empty())
        engine::FileIO::WriteTextAtomic(path, text);
    else if (_options.dumpFile)
        engine::FileIO::WriteTextAtomic(_options.dumpFile->string(), text);
    else
        *_options.out << text << std::flush;
}

void ScriptRunner::Fail(int line, const std::string& message) const {
    // Declared [[noreturn]], which lets ScreenPoint and ButtonCentre end in a catch block without
    // returning a value.
    throw ScriptRunError(fmt::format("{}:{}: {}", _options.source, line, message));
}

}  // namespace scripting
