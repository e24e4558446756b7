// `windcharge play --demo`: the front end's demo scene in a window, so a person can see
// the window, renderer, text and input work before the game's content is wired in.
#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "CommandLine.h"
#include "DemoScene.h"
#include "FrontEndCommands.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/input/InputTranslator.h"
#include "platform/input/QuitSignal.h"
#include "platform/window/FrameLimiter.h"
#include "platform/window/Window.h"

namespace {

struct PlayOptions {
    platform::WindowOptions window;
    std::optional<std::filesystem::path> dataDir;
};

// Accepts the arguments with --demo still among them and skips it. An option this command does not
// know throws std::invalid_argument, before any window is opened.
PlayOptions ParsePlayOptions(const std::vector<std::string>& args) {
    PlayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo") continue;
        if (arg == "--size")
            options.window.size = CommandLine::ParseSize(arg, CommandLine::Value(args, i));
        else if (arg == "--gles")
            options.window.api = platform::GraphicsApi::OpenGlEs30;
        else if (arg == "--data-dir")
            options.dataDir = CommandLine::Value(args, i);
        else
            throw std::invalid_argument(fmt::format("play --demo: unknown option '{}'", arg));
    }
    return options;
}

// The stamp is local time to the second, such as 20300131-235959: 15 characters and a terminator,
// well inside the 32-byte buffer. Ensure runs before the path is returned, since the caller writes
// to it straight away.
std::filesystem::path ScreenshotPath(const std::optional<std::filesystem::path>& dataDir) {
    std::filesystem::path folder = engine::DataFolder::Resolve(dataDir);
    engine::DataFolder::Ensure(folder);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return folder / fmt::format("screenshot-{}.png", stamp);
}

// Read from the steady clock, which never runs backwards, so a frame's length cannot come out
// negative when the system time is changed. Only differences between two readings mean anything.
double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int PlayFrontEndDemo(const std::vector<std::string>& args) {
    PlayOptions options = ParsePlayOptions(args);
    platform::QuitSignal::Install();
    platform::Window window(options.window);
    platform::Renderer renderer(window.Api());
    platform::FontCache fonts;
    DemoScene scene(renderer, fonts);

    // Set by the input callbacks below, which hold them by reference, and read by the loop. A
    // screenshot request has to wait here because the callback runs before the frame has been
    // drawn.
    bool quit = false, paused = false, screenshot = false;
    platform::InputTranslator input({
        .touch = [&](const platform::RawTouch& touch) { scene.OnTouch(touch); },
        .pause = [&] { paused = true; },
        .resume = [&] { paused = false; },
        .quit = [&] { quit = true; },
        .key =
            [&](platform::FrontEndKey key) {
                if (key == platform::FrontEndKey::FullScreen) window.ToggleFullScreen();
                if (key == platform::FrontEndKey::Screenshot) screenshot = true;
                if (key == platform::FrontEndKey::Console) scene.ToggleConsole();
            },
        .resized = {},
    });

    // Vsync paces the frames when it works; otherwise the limiter holds 60 per second.
    platform::FrameLimiter limiter;
    limiter.SetTargetFrameRate(window.VsyncOn() ? 0 : 60);
    double last = Seconds(), smoothedFrame = 1.0 / 60;
    std::printf("Windcharge front end demo: %s, %s; close the window or press Ctrl+C to quit\n",
                window.VideoDriver().c_str(), window.GlVersion().c_str());
    while (!quit) {
        input.SetSurface(window.WindowSize(), window.DrawableSize());
        input.Pump();
        // Pump may just have set the flag through the quit callback, so leave without drawing
        // another frame.
        if (quit) break;
        double now = Seconds(), dt = now - last;
        last = now;
        // A moving average that takes 5% of each new difference, to keep the shown figure
        // readable: from 16 ms, one frame of 36 ms moves it to 17 ms.
        smoothedFrame += (dt - smoothedFrame) * 0.05;
        // While paused the scene gets steps of zero, yet the frame time above is still measured
        // from the previous frame, so the first step after resuming does not contain the whole
        // pause.
        scene.Update(paused ? 0 : dt);
        scene.SetStatus(fmt::format("{:.1f} ms a frame  |  {}  |  {}{}", smoothedFrame * 1000, window.VideoDriver(),
                                    window.GlRenderer(), paused ? "  |  paused" : ""));

        glm::ivec2 size = window.DrawableSize();
        platform::Framebuffer::BindDefault(size);
        scene.Draw(size);
        // Taken after Draw, when the default framebuffer holds the finished frame. The flag is
        // cleared first, so one key press gives one picture.
        if (screenshot) {
            screenshot = false;
            std::filesystem::path path = ScreenshotPath(options.dataDir);
            platform::WritePng(path, platform::ReadPixels(size));  // before the swap
            engine::Log::Info(fmt::format("screenshot written to {}", path.string()));
        }
        window.Swap();
        // Chosen again each frame, because a pause or resume can arrive in any Pump. At 10 per
        // second a paused frame lasts about 100 ms.
        if (paused) limiter.SetTargetFrameRate(10);  // idle gently while in the background
        else limiter.SetTargetFrameRate(window.VsyncOn() ? 0 : 60);
        limiter.EndFrame();
    }
    std::printf("quit\n");
    return 0;
}
