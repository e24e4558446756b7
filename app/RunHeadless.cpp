// `windcharge run --headless --screenshot PATH`: renders the front end's demo scene into an
// off-screen buffer with SDL's offscreen video driver (no display needed) and writes a PNG.
#include <fmt/format.h>

#include <stdexcept>

#include "CommandLine.h"
#include "DemoScene.h"
#include "FrontEndCommands.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/window/Window.h"

namespace {

struct RunOptions {
    bool headless = false;
    std::filesystem::path screenshot;
    glm::ivec2 size{1280, 720};
    int frames = 1;
    platform::GraphicsApi api = platform::GraphicsApi::OpenGl33;
};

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
        else if (arg == "--gles")
            options.api = platform::GraphicsApi::OpenGlEs30;
        else
            throw std::invalid_argument(fmt::format("run: unknown option '{}'", arg));
    }
    if (!options.headless) throw std::invalid_argument("run: only --headless runs exist so far");
    if (options.screenshot.empty()) throw std::invalid_argument("run --headless: --screenshot PATH is required");
    return options;
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args) {
    RunOptions options = ParseRunOptions(args);
    platform::WindowOptions windowOptions;
    windowOptions.headless = true;
    windowOptions.size = {64, 64};  // never shown; the frames go to the off-screen buffer
    windowOptions.api = options.api;
    windowOptions.vsync = false;
    platform::Window window(windowOptions);
    platform::Renderer renderer(window.Api());
    platform::FontCache fonts;
    DemoScene scene(renderer, fonts);
    platform::Framebuffer target(options.size);

    for (int frame = 0; frame < options.frames; ++frame) {
        scene.Update(1.0 / 60);
        target.Bind();
        scene.Draw(options.size);
    }
    platform::WritePng(options.screenshot, target.Read());
    std::printf("wrote %s (%dx%d, %d frames, video driver '%s', %s)\n", options.screenshot.string().c_str(),
                options.size.x, options.size.y, options.frames, window.VideoDriver().c_str(),
                window.GlVersion().c_str());
    return 0;
}
