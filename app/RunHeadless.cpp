// `windcharge run --headless --screenshot PATH`: plays the same world as `windcharge play`
// for N frames of a fixed step with no window (SDL's offscreen video driver, a framebuffer
// object) and writes the last frame as a PNG. Preferences stay in memory unless a data
// folder is named, so a screenshot run never touches the player's saves.
#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "CommandLine.h"
#include "FrontEndCommands.h"
#include "app/ContentSelection.h"
#include "app/DeveloperConsole.h"
#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/render/WorldRenderer.h"
#include "platform/window/Window.h"

namespace {

struct RunOptions {
    bool headless = false;
    std::filesystem::path screenshot;
    glm::ivec2 size{1280, 720};
    int frames = 1;
    double dt = 1.0 / 60;
    platform::GraphicsApi api = platform::GraphicsApi::OpenGl33;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> dataDir;
    bool console = false;
};

double ParseStep(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value) || value <= 0 || value > 10)
        throw std::invalid_argument(fmt::format("{}: '{}' is not a step in seconds (above 0, at most 10)", option, text));
    return value;
}

RunOptions ParseRunOptions(const std::vector<std::string>& args) {
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--screenshot")
            options.screenshot = CommandLine::Value(args, i);
        else if (arg == "--size")
            options.size = CommandLine::ParseSize(arg, CommandLine::Value(args, i));
        else if (arg == "--frames")
            options.frames = CommandLine::ParsePositive(arg, CommandLine::Value(args, i));
        else if (arg == "--dt")
            options.dt = ParseStep(arg, CommandLine::Value(args, i));
        else if (arg == "--gles")
            options.api = platform::GraphicsApi::OpenGlEs30;
        else if (arg == "--content")
            options.content = CommandLine::Value(args, i);
        else if (arg == "--data-dir")
            options.dataDir = CommandLine::Value(args, i);
        else if (arg == "--console")
            options.console = true;
        else
            throw std::invalid_argument(fmt::format("run: unknown option '{}'", arg));
    }
    if (!options.headless) throw std::invalid_argument("run: only --headless runs exist so far");
    if (options.screenshot.empty()) throw std::invalid_argument("run --headless: --screenshot PATH is required");
    return options;
}

}  // namespace

namespace {

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() / fmt::format("windcharge-run-{}-{}", ::getpid(), stamp);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace

int RunHeadless(const std::vector<std::string>& args) {
    RunOptions options = ParseRunOptions(args);
    auto content = app::LoadPlayContent(options.content);

    platform::WindowOptions windowOptions;
    windowOptions.headless = true;
    windowOptions.size = {64, 64};  // never shown; the frames go to the off-screen buffer
    windowOptions.api = options.api;
    windowOptions.vsync = false;
    platform::Window window(windowOptions);
    platform::Renderer gpu(window.Api());
    platform::FontCache fonts;
    platform::WorldRenderer renderer(gpu, fonts);
    platform::Framebuffer target(options.size);

    // Without --data-dir the run plays on a fresh folder of its own, removed afterwards: a
    // screenshot must never read or write a player's saves.
    std::optional<ScratchFolder> scratch;
    if (!options.dataDir) scratch.emplace();
    engine::WorldOptions worldOptions;
    worldOptions.dataFolder = options.dataDir ? *options.dataDir : scratch->path;
    auto world = app::MakePlayWorld(*content, worldOptions);
    app::ConnectFrontEnd(*world, renderer);
    // --console shows the developer console open, as after typing "help".
    app::DeveloperConsole console(*world);
    if (options.console) {
        console.Toggle();
        console.Type("help");
        console.Submit();
    }
    for (int frame = 0; frame < options.frames; ++frame) {
        platform::WorldRenderer::SetScreenSize(*world, options.size);
        world->Tick(options.dt);
        console.RecordFrame(options.dt);
        target.Bind();
        renderer.Draw(*world, options.size);
        if (options.console) {
            console.Draw(gpu.BeginUi(), renderer.Text(), options.size);
            gpu.EndUi();
        }
    }
    platform::WritePng(options.screenshot, target.Read());
    std::printf("wrote %s (%dx%d, %d frames of %.4f s, scene '%s', video driver '%s', %s)\n",
                options.screenshot.string().c_str(), options.size.x, options.size.y, options.frames, options.dt,
                world->ActiveSceneName().c_str(), window.VideoDriver().c_str(), window.GlVersion().c_str());
    world->Quit();
    world.reset();
    return 0;
}
