// `windcharge run --headless`: plays the same world as `windcharge play` with no window, at
// a fixed step on a manual wall clock, optionally driven by a script (docs/scripting.md),
// writing the state as JSON (--dump) and/or the last frame as a PNG (--screenshot: SDL's
// offscreen video driver and a framebuffer object; without it no GPU is touched).
// Without --data-dir the run saves into a fresh temporary folder, removed at the end, so
// a headless run never touches the player's saves. A script with an error is refused before the run (exit 2).
// --record FILE writes what reached the world (Recording); --replay FILE plays one again.
// --audio-out FILE.wav writes the run's whole mix (OpenAL Soft's loopback renders it
// frame by frame, no sound device is opened; the same run gives the same samples).
// --watch (with --content DIR) reloads the folder as it changes (LiveReload); the frames
// then keep real time, so edits made while the run plays land in it, and with no script or
// length the run goes on until Ctrl+C or SIGTERM.
// A script starts once the level is ready (loaded, its HUD shown), after the clock moves
// at its top; without a script or a length the run lasts until then and one frame more,
// so the screenshot shows the level.
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "CommandLine.h"
#include "FrontEndCommands.h"
#include "app/ContentSelection.h"
#include "app/DeveloperConsole.h"
#include "app/LiveReload.h"
#include "app/PlayWorld.h"
#include "app/QualityChooser.h"
#include "app/ReloadOverlay.h"
#include "app/RunLimits.h"
#include "app/ScratchFolder.h"
#include "app/scripting/RecordFile.h"
#include "app/scripting/Script.h"
#include "app/scripting/ScriptRunner.h"
#include "engine/audio/Audio.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Screen.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/audio/WavWriter.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/input/QuitSignal.h"
#include "platform/render/WorldRenderer.h"
#include "platform/window/Window.h"

namespace {

namespace RunLimits = app::RunLimits;

// Each side of a screenshot: a larger one would need gigabytes for its pixels.
constexpr int kMaxShot = 4096;

// A script must be a file: a folder would read as an empty script.
std::filesystem::path ScriptFile(const std::string& option, const std::string& text) {
    std::error_code error;
    if (std::filesystem::is_directory(text, error))
        throw CommandLine::UsageError(
            fmt::format("{} {}: is a folder, not a script", option, CommandLine::Quote(text)));
    return text;
}

struct RunOptions {
    bool headless = false;
    std::filesystem::path screenshot;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    std::optional<std::filesystem::path> audioOut;
    glm::ivec2 size{1280, 720};
    std::optional<int> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60;
    std::uint64_t seed = 1;
    platform::GraphicsApi api = platform::GraphicsApi::OpenGl33;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> dataDir;
    bool console = false;
    bool watch = false;
};

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--screenshot")
            options.screenshot = CommandLine::Value(args, i);
        else if (arg == "--script")
            options.script = ScriptFile(arg, CommandLine::Value(args, i));
        else if (arg == "--dump")
            options.dump = CommandLine::Value(args, i);
        else if (arg == "--record")
            options.record = CommandLine::Value(args, i);
        else if (arg == "--replay")
            options.replay = CommandLine::Value(args, i);
        else if (arg == "--audio-out")
            options.audioOut = CommandLine::Value(args, i);
        else if (arg == "--size")
            options.size = CommandLine::ParseSize(arg, CommandLine::Value(args, i), kMaxShot);
        else if (arg == "--frames")
            options.frames = CommandLine::ParsePositive(arg, CommandLine::Value(args, i), RunLimits::kMaxFrames);
        else if (arg == "--seconds")
            options.seconds = CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), RunLimits::kMaxSeconds);
        else if (arg == "--dt")
            options.dt =
                CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), RunLimits::kMaxStep, RunLimits::kMinStep);
        else if (arg == "--seed")
            options.seed = CommandLine::ParseSeed(arg, CommandLine::Value(args, i));
        else if (arg == "--gles")
            options.api = platform::GraphicsApi::OpenGlEs30;
        else if (arg == "--content")
            options.content = CommandLine::ParseFolder(arg, CommandLine::Value(args, i));
        else if (arg == "--data-dir")
            options.dataDir = CommandLine::Value(args, i);
        else if (arg == "--console")
            options.console = true;
        else if (arg == "--watch")
            options.watch = true;
        else
            throw CommandLine::UsageError(fmt::format("unknown option {}", CommandLine::Quote(arg)));
    }
    if (!options.headless) throw CommandLine::UsageError("only --headless runs exist so far");
    if (options.watch && !options.content)
        throw CommandLine::UsageError("--watch needs --content DIR: the folder to watch");
    if (options.watch && options.replay)
        throw CommandLine::UsageError("a --replay plays its recorded content; give --watch without it");
    if (options.replay && options.script) throw CommandLine::UsageError("give --script or --replay, not both");
    if (options.frames && options.seconds) throw CommandLine::UsageError("give --frames or --seconds, not both");
    if (options.console && options.screenshot.empty())
        throw CommandLine::UsageError("--console shows only in a --screenshot");
    if (options.seconds && *options.seconds / options.dt > static_cast<double>(RunLimits::kMaxFrames))
        throw CommandLine::UsageError(fmt::format("--seconds {} at --dt {} is more than {} frames", *options.seconds,
                                                  options.dt, RunLimits::kMaxFrames));
    return options;
}

// With --frames or --seconds the run lasts that long; otherwise the script decides, or
// (with neither) the level's being ready.
std::optional<std::int64_t> FrameLimit(const RunOptions& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<std::int64_t>(std::ceil(*options.seconds / options.dt - 1e-9));
    // Watched with no end set: a designer's session, until Ctrl+C or SIGTERM.
    if (options.watch && !options.script) return RunLimits::kMaxFrames;
    return std::nullopt;
}

scripting::ScriptRunner::Options RunnerOptions(const RunOptions& options) {
    scripting::ScriptRunner::Options runner;
    runner.dt = options.dt;
    runner.frameLimit = FrameLimit(options);
    runner.dumpFile = options.dump;
    runner.source = options.script ? options.script->string() : "run";
    return runner;
}

// The screenshot's GPU side: an off-screen window's context, the renderer, the target.
class Screenshot {
public:
    explicit Screenshot(const RunOptions& options)
        : _window(WindowOptionsFor(options)),
          _gpu(_window.Api()),
          _renderer(_gpu, _fonts),
          _target(options.size, 1, platform::Framebuffer::Attachments::Colour),  // as the window's
          _size(options.size),
          _console(options.console) {}

    platform::WorldRenderer& Renderer() { return _renderer; }

    void Draw(engine::World& world, app::DeveloperConsole& console, const std::vector<std::string>& problems,
              double dt) {
        console.RecordFrame(dt);
        _target.Bind();
        // A screenshot is the same picture on every machine: the preference, else high.
        _renderer.SetQuality(
            platform::RenderQuality::FromLevel(world.Prefs().GetInt(app::QualityChooser::kPreference, 1)));
        _renderer.Draw(world, _size);
        if (_console || !problems.empty()) {
            auto& ui = _gpu.BeginUi();
            if (_console) console.Draw(ui, _renderer.Text(), _size);
            app::ReloadOverlay::Draw(problems, ui, _renderer.Text(), _size);
            _gpu.EndUi();
        }
    }

    void Write(const std::filesystem::path& path, const RunOptions& options, engine::World& world,
               std::int64_t frames) {
        platform::WritePng(path, _target.Read());
        std::printf("wrote %s (%dx%d, %lld frames of %.4f s, scene '%s', video driver '%s', %s)\n",
                    path.string().c_str(), _size.x, _size.y, static_cast<long long>(frames), options.dt,
                    world.ActiveSceneName().c_str(), _window.VideoDriver().c_str(), _window.GlVersion().c_str());
    }

private:
    static platform::WindowOptions WindowOptionsFor(const RunOptions& options) {
        platform::WindowOptions windowOptions;
        windowOptions.headless = true;
        windowOptions.size = {64, 64};  // never shown; the frames go to the off-screen buffer
        windowOptions.api = options.api;
        windowOptions.vsync = false;
        return windowOptions;
    }

    platform::Window _window;
    platform::Renderer _gpu;
    platform::FontCache _fonts;
    platform::WorldRenderer _renderer;
    platform::Framebuffer _target;
    glm::ivec2 _size;
    bool _console;
};

}  // namespace

int RunHeadless(const std::vector<std::string>& args) {
    RunOptions options = ParseRunOptions(args);
    // Ctrl+C and SIGTERM quit through the game between frames, as in a window.
    platform::QuitSignal::Install();
    scripting::Script script;
    std::optional<scripting::Recording> replay;
    try {
        if (options.script) script = scripting::Script::Load(options.script->string());
        if (options.replay) replay = scripting::Recording::Load(options.replay->string());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "windcharge run: %s\n", e.what());
        return 2;
    }
    // A replay runs with the seed and the step it was recorded with.
    if (replay) {
        options.seed = replay->seed;
        options.dt = replay->dt;
    }
    // First: a folder another game is using, or a recording that could not be kept, is
    // refused before anything else is done.
    std::optional<scripting::RecordFile> recordFile;
    if (options.record) recordFile.emplace(*options.record);
    std::optional<app::ScratchFolder> scratch;
    if (!options.dataDir) scratch.emplace();
    const std::filesystem::path dataFolder = options.dataDir ? *options.dataDir : scratch->Path();
    engine::DataFolder::Ensure(dataFolder);
    engine::DataFolderLock lock(dataFolder);
    auto content = app::LoadPlayContent(options.content);

    std::optional<Screenshot> screenshot;
    if (!options.screenshot.empty()) screenshot.emplace(options);

    engine::ManualWallClock clock;
    if (replay && replay->start) clock.Set(engine::DateTime{replay->start});
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.wallClock = &clock;
    worldOptions.dataFolder = dataFolder;
    // Damaged files are dated by the real time, unless the run sets the clock (a replay).
    if (replay && replay->start) worldOptions.stampClock = &clock;
    // Made before the world, so it outlives the backend that writes into it.
    std::optional<platform::WavWriter> wav;
    if (options.audioOut) wav.emplace(*options.audioOut, platform::OpenAlAudioBackend::kLoopbackRate, 2);
    auto world = app::MakePlayWorld(*content, worldOptions);
    std::optional<app::LiveReload> reload;
    if (options.watch) reload.emplace(*options.content, *world, std::move(content), std::cout, std::cerr);
    if (wav)
        world->Get<engine::Audio>().SetBackend(platform::OpenAlAudioBackend::OpenLoopback(
            [&wav](std::span<const std::int16_t> samples) { wav->Write(samples); }));
    if (screenshot)
        app::ConnectFrontEnd(*world, screenshot->Renderer());
    else
        app::ConnectFingersToUi(*world);
    // --console shows the developer console open, as after typing "help".
    app::DeveloperConsole console(*world);
    if (options.console) {
        console.Toggle();
        console.Type("help");
        console.Submit();
    }

    engine::Screen::SetSize(*world, options.size);
    scripting::Recording recording;
    recording.seed = options.seed;
    recording.dt = options.dt;
    auto runnerOptions = RunnerOptions(options);
    if (options.record) runnerOptions.recording = &recording;
    runnerOptions.quitRequested = [] { return platform::QuitSignal::Raised(); };
    scripting::ScriptRunner runner(*world, clock, runnerOptions);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> noProblems;
    runner.afterFrame = [&] {
        if (reload) {
            // Real time, so the watcher's quiet time and the designer's edits line up with the frames.
            std::this_thread::sleep_until(
                started + std::chrono::duration<double>(options.dt * static_cast<double>(runner.Frames())));
            reload->Poll(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
        if (screenshot) screenshot->Draw(*world, console, reload ? reload->Problems() : noProblems, options.dt);
        engine::Screen::SetSize(*world, options.size);
    };
    if (replay) {
        runner.Replay(*replay);  // frame for frame as recorded, from the first
    } else {
        runner.startWhen = [&] { return app::LevelReady(*world); };
        runner.Run(script);
        if (!options.script && !runnerOptions.frameLimit) runner.Step();  // the ready level, drawn
    }
    if (recordFile) recordFile->Write(recording.Text());
    if (screenshot) screenshot->Write(options.screenshot, options, *world, runner.Frames());
    if (!runner.HasQuit()) world->Quit();
    app::ReportUnsavedProgress(*world);
    world.reset();
    if (wav) {
        wav->Close();
        std::printf("wrote %s (%.2f s of stereo at %d Hz)\n", options.audioOut->string().c_str(),
                    static_cast<double>(wav->FramesWritten()) / platform::OpenAlAudioBackend::kLoopbackRate,
                    platform::OpenAlAudioBackend::kLoopbackRate);
    }
    return 0;
}
