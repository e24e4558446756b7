// `windcharge run --headless`: plays the same world as `windcharge play` with no window, at
// a fixed step on a manual wall clock, optionally driven by a script (docs/scripting.md),
// writing the state as JSON (--dump) and/or the last frame as a PNG (--screenshot: SDL's
// offscreen video driver and a framebuffer object; without it no GPU is touched).
// Without --data-dir the run saves into a fresh temporary folder, removed at the end, so
// a headless run never touches the player's saves. A script with an error is refused before the run (exit 2).
// --record FILE writes what reached the world (Recording); --replay FILE plays one again.
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "CommandLine.h"
#include "FrontEndCommands.h"
#include "app/ContentSelection.h"
#include "app/DeveloperConsole.h"
#include "app/PlayWorld.h"
#include "app/QualityChooser.h"
#include "app/ScratchFolder.h"
#include "app/scripting/Script.h"
#include "app/scripting/ScriptRunner.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/io/Preferences.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/render/WorldRenderer.h"
#include "platform/window/Window.h"

namespace {

struct RunOptions {
    bool headless = false;
    std::filesystem::path screenshot;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dump;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    glm::ivec2 size{1280, 720};
    std::optional<int> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60;
    std::uint64_t seed = 1;
    platform::GraphicsApi api = platform::GraphicsApi::OpenGl33;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> dataDir;
    bool console = false;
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
            options.script = CommandLine::Value(args, i);
        else if (arg == "--dump")
            options.dump = CommandLine::Value(args, i);
        else if (arg == "--record")
            options.record = CommandLine::Value(args, i);
        else if (arg == "--replay")
            options.replay = CommandLine::Value(args, i);
        else if (arg == "--size")
            options.size = CommandLine::ParseSize(arg, CommandLine::Value(args, i));
        else if (arg == "--frames")
            options.frames = CommandLine::ParsePositive(arg, CommandLine::Value(args, i));
        else if (arg == "--seconds")
            options.seconds = CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), 1e7);
        else if (arg == "--dt")
            options.dt = CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), 10);
        else if (arg == "--seed")
            options.seed = CommandLine::ParseSeed(arg, CommandLine::Value(args, i));
        else if (arg == "--gles")
            options.api = platform::GraphicsApi::OpenGlEs30;
        else if (arg == "--content")
            options.content = CommandLine::Value(args, i);
        else if (arg == "--data-dir")
            options.dataDir = CommandLine::Value(args, i);
        else if (arg == "--console")
            options.console = true;
        else
            throw CommandLine::UsageError(fmt::format("run: unknown option '{}'", arg));
    }
    if (!options.headless) throw CommandLine::UsageError("run: only --headless runs exist so far");
    if (options.replay && options.script) throw CommandLine::UsageError("run: give --script or --replay, not both");
    if (options.frames && options.seconds) throw CommandLine::UsageError("run: give --frames or --seconds, not both");
    if (options.console && options.screenshot.empty())
        throw CommandLine::UsageError("run: --console shows only in a --screenshot");
    return options;
}

// Without a script the run lasts --frames (1 by default); with one, the script decides
// unless a limit is given.
std::optional<std::int64_t> FrameLimit(const RunOptions& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<std::int64_t>(std::ceil(*options.seconds / options.dt - 1e-9));
    if (options.script || options.replay) return std::nullopt;
    return 1;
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
        : _window(WindowOptionsFor(options)), _gpu(_window.Api()), _renderer(_gpu, _fonts), _target(options.size),
          _size(options.size), _console(options.console) {}

    platform::WorldRenderer& Renderer() { return _renderer; }

    void Draw(engine::World& world, app::DeveloperConsole& console, double dt) {
        console.RecordFrame(dt);
        _target.Bind();
        // A screenshot is the same picture on every machine: the preference, else high.
        _renderer.SetQuality(platform::RenderQuality::FromLevel(world.Prefs().GetInt(app::QualityChooser::kPreference, 1)));
        _renderer.Draw(world, _size);
        if (_console) {
            console.Draw(_gpu.BeginUi(), _renderer.Text(), _size);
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
    scripting::Script script;
    std::optional<scripting::Recording> replay;
    try {
        if (options.script) script = scripting::Script::Load(options.script->string());
        if (options.replay) replay = scripting::Recording::Load(options.replay->string());
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "windcharge: %s\n", e.what());
        return 2;
    }
    // A replay runs with the seed and the step it was recorded with.
    if (replay) {
        options.seed = replay->seed;
        options.dt = replay->dt;
    }
    auto content = app::LoadPlayContent(options.content);

    std::optional<Screenshot> screenshot;
    if (!options.screenshot.empty()) screenshot.emplace(options);

    engine::ManualWallClock clock;
    if (replay && replay->start) clock.Set(engine::DateTime{replay->start});
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.wallClock = &clock;
    std::optional<app::ScratchFolder> scratch;
    if (!options.dataDir) scratch.emplace();
    worldOptions.dataFolder = options.dataDir ? *options.dataDir : scratch->Path();
    auto world = app::MakePlayWorld(*content, worldOptions);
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

    platform::WorldRenderer::SetScreenSize(*world, options.size);
    scripting::Recording recording;
    recording.seed = options.seed;
    recording.dt = options.dt;
    auto runnerOptions = RunnerOptions(options);
    if (options.record) runnerOptions.recording = &recording;
    scripting::ScriptRunner runner(*world, clock, runnerOptions);
    runner.afterFrame = [&] {
        if (screenshot) screenshot->Draw(*world, console, options.dt);
        platform::WorldRenderer::SetScreenSize(*world, options.size);
    };
    if (replay)
        runner.Replay(*replay);
    else
        runner.Run(script);
    if (options.record) recording.Save(options.record->string());
    if (screenshot) screenshot->Write(options.screenshot, options, *world, runner.Frames());
    if (!runner.HasQuit()) world->Quit();
    world.reset();
    return 0;
}
