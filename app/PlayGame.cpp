// `windcharge play`: the world in a window. The mouse is finger 0 and touchscreen contacts
// are fingers of their own, fed to the world's Fingers and pressed on its UI; losing focus
// or minimising pauses the application, getting both back resumes it; closing the window,
// Ctrl+C or SIGTERM quit through the world (which saves) before it is destroyed. The
// world's target frame rate is held by vsync or, without it, by the frame limiter; after a few
// seconds with no input the window is drawn at a lower rate (IdlePacer) until input returns.
//   F11 full screen, F12 a screenshot into the data folder; with --developer, ` the
//   developer console (a player's game has none).
// --watch (with --content DIR) reloads the folder as it changes (LiveReload) and shows its
// errors in a panel (ReloadOverlay) while the last good content plays on.
// --record FILE writes the session for `run --replay`: the world then steps by the
// measured frame times and reads a wall clock sampled once a frame (LiveRecorder).
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "CommandLine.h"
#include "FrontEndCommands.h"
#include "app/ContentSelection.h"
#include "app/DeveloperConsole.h"
#include "app/LiveReload.h"
#include "app/PlayWorld.h"
#include "app/QualityChooser.h"
#include "app/ReloadOverlay.h"
#include "app/scripting/LiveRecorder.h"
#include "app/scripting/RecordFile.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/input/Fingers.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Screen.h"
#include "game/util/NumberCulture.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/input/InputTranslator.h"
#include "platform/input/QuitSignal.h"
#include "platform/render/WorldRenderer.h"
#include "platform/window/FrameLimiter.h"
#include "platform/window/IdlePacer.h"
#include "platform/window/Window.h"

using namespace game;

namespace {

struct PlayOptions {
    platform::WindowOptions window;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> record;
    bool developer = false;
    bool watch = false;
};

PlayOptions ParsePlayOptions(const std::vector<std::string>& args) {
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--size")
            options.window.size = CommandLine::ParseSize(arg, CommandLine::Value(args, i), 8192);
        else if (arg == "--gles")
            options.window.api = platform::GraphicsApi::OpenGlEs30;
        else if (arg == "--content")
            options.content = CommandLine::ParseFolder(arg, CommandLine::Value(args, i));
        else if (arg == "--data-dir")
            options.dataDir = CommandLine::Value(args, i);
        else if (arg == "--record")
            options.record = CommandLine::Value(args, i);
        else if (arg == "--full-screen")
            options.window.fullScreen = true;
        else if (arg == "--developer")
            options.developer = true;
        else if (arg == "--watch")
            options.watch = true;
        else
            throw CommandLine::UsageError(fmt::format("unknown option {}", CommandLine::Quote(arg)));
    }
    if (options.watch && !options.content)
        throw CommandLine::UsageError("--watch needs --content DIR: the folder to watch");
    if (options.watch && options.record)
        throw CommandLine::UsageError("a --record replays on the content it started with; give --watch without it");
    return options;
}

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return folder / fmt::format("screenshot-{}.png", stamp);
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Vsync holds the display's rate; the limiter holds any other target (or 60 without vsync).
int LimiterRate(const platform::Window& window, int target, bool paused) {
    if (paused) return 10;  // idle gently in the background
    if (target > 0) return window.VsyncOn() && target >= 60 ? 0 : target;
    return window.VsyncOn() ? 0 : 60;
}

}  // namespace

int PlayGame(const std::vector<std::string>& args) {
    PlayOptions options = ParsePlayOptions(args);
    platform::QuitSignal::Install();
    platform::Window window(options.window);  // first: without a display nothing else is worth doing
    NumberCulture::SetCurrent(NumberCulture::FromEnvironment());  // the player's own 1,5K
    auto content = app::LoadPlayContent(options.content);
    std::filesystem::path dataFolder = engine::DataFolder::Resolve(app::kDataFolderName, options.dataDir);
    engine::DataFolder::Ensure(dataFolder);
    engine::DataFolderLock lock(dataFolder);  // held until the saves of the quit are written

    platform::Renderer gpu(window.Api());
    platform::FontCache fonts;
    platform::WorldRenderer renderer(gpu, fonts);

    std::optional<scripting::RecordFile> recordFile;
    if (options.record) recordFile.emplace(*options.record);
    engine::ManualWallClock recordedClock{engine::SystemWallClock().UtcNow()};
    std::optional<scripting::LiveRecorder> recorder;
    if (options.record) recorder.emplace(recordedClock, 1);
    auto world = app::MakePlayWorld(
        *content, {.seed = 1, .dataFolder = dataFolder, .wallClock = recorder ? &recordedClock : nullptr});
    std::optional<app::LiveReload> reload;
    if (options.watch) reload.emplace(*options.content, *world, std::move(content), std::cout, std::cerr);
    app::ConnectFrontEnd(*world, renderer);
    app::ConnectSoundDevice(*world);
    app::DeveloperConsole console(*world, options.developer);
    if (recorder) console.onSubmit = [&](const std::string& line) { recorder->Console(line); };

    float dpi = window.DisplayDpi();  // 0: the display reports none
    world->Get<engine::Fingers>().SetScreenDensity(dpi > 0 ? dpi : 0);

    bool quit = false, screenshot = false;
    // A game left alone draws less often; the world still steps by the real time between frames.
    platform::IdlePacer pacer;
    pacer.Input(Seconds());
    platform::InputTranslator input({
        .touch =
            [&](const platform::RawTouch& touch) {
                pacer.Input(Seconds());
                if (recorder) recorder->Touch(touch);
                app::FeedTouch(*world, touch);
            },
        .pause =
            [&] {
                if (recorder) recorder->Pause();
                world->SetApplicationPaused(true);
            },
        .resume =
            [&] {
                pacer.Input(Seconds());
                if (recorder) recorder->Resume();
                world->SetApplicationPaused(false);
            },
        .quit = [&] { quit = true; },
        .key =
            [&](platform::FrontEndKey key) {
                pacer.Input(Seconds());
                if (console.Key(key)) return;
                if (key == platform::FrontEndKey::FullScreen) window.ToggleFullScreen();
                if (key == platform::FrontEndKey::Screenshot) screenshot = true;
            },
        .resized = [&] { pacer.Input(Seconds()); },
        .text =
            [&](const std::string& text) {
                pacer.Input(Seconds());
                console.Text(text);
            },
    });

    platform::FrameLimiter limiter;
    app::QualityChooser quality;
    std::printf("Windcharge: scene '%s', %s, %s; close the window or press Ctrl+C to quit\n",
                world->ActiveSceneName().c_str(), window.VideoDriver().c_str(), window.GlVersion().c_str());
    std::fflush(stdout);  // seen at once when the output goes to a pipe or a log file
    double start = Seconds(), last = start;
    while (!quit) {
        input.SetSurface(window.WindowSize(), window.DrawableSize());
        input.Pump();
        if (quit || world->QuitRequested()) break;
        glm::ivec2 size = window.DrawableSize();
        engine::Screen::SetSize(*world, size);
        double now = Seconds();
        console.RecordFrame(now - last);
        if (recorder) {
            // The same steps as a replay takes them.
            const double dt = now - last;
            recorder->BeginFrame(engine::SystemWallClock().UtcNow(), dt);
            world->Tick(dt);
            recorder->EndFrame();
        } else {
            world->FrameAt(now - start);
        }
        last = now;
        if (reload) reload->Poll(now);

        if (size.x <= 0 || size.y <= 0) {  // minimised: the world runs on, nothing is drawn
            limiter.SetTargetFrameRate(10);
            limiter.EndFrame();
            continue;
        }
        platform::Framebuffer::BindDefault(size);
        renderer.SetQuality(quality.Next(world->Prefs()));
        bool timing = quality.Measuring(world->Prefs());
        double drawStart = Seconds();
        renderer.Draw(*world, size);
        if (timing) {
            platform::Renderer::Finish();
            quality.Record((Seconds() - drawStart) * 1000.0);
        }
        auto& ui = gpu.BeginUi();
        console.Draw(ui, renderer.Text(), size);
        if (reload) app::ReloadOverlay::Draw(reload->Problems(), ui, renderer.Text(), size);
        gpu.EndUi();
        if (screenshot) {
            screenshot = false;
            std::filesystem::path path = ScreenshotPath(dataFolder);
            platform::WritePng(path, platform::ReadPixels(size));  // before the swap
            engine::Log::Info(fmt::format("screenshot written to {}", path.string()));
        }
        window.Swap();
        const int rate = LimiterRate(window, world->GetTime().TargetFrameRate(), world->IsApplicationPaused());
        limiter.SetTargetFrameRate(pacer.FrameRate(Seconds(), rate));
        limiter.EndFrame();
    }
    // The game saves on quit and on destroy; both happen before the window goes.
    if (!world->QuitRequested()) world->Quit();
    app::ReportUnsavedProgress(*world);
    world.reset();
    if (recorder) {
        recordFile->Write(recorder->Result().Text());
        std::printf("recorded %lld frames to %s\n", static_cast<long long>(recorder->Result().frames),
                    options.record->string().c_str());
    }
    std::printf("quit\n");
    return 0;
}
