// The game as a page: windcharge.js runs main() once the module has loaded. It opens the
// canvas's WebGL 2 context, mounts the browser's storage at the data folder and, once
// the stored saves are loaded, plays the embedded content's first scene, one frame per
// animation frame. A hidden page pauses (and the game saves), as losing focus does on the
// desktop. After every frame with a save, the storage syncs.
//
// The page (index.html) sees the game through Module: `onGameReady()` after the first
// frame is drawn, `onGameError(message)` when the game cannot run, and the exported
// WindchargeState(), the same JSON state dump the headless runs write. Tests and the page
// benchmark find what to touch with WindchargeScreenPoint(); `index.html?developer` (the
// page's `--developer`) lets WindchargeConsole() run developer console lines.
#include <emscripten.h>
#include <fmt/format.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/DeveloperConsole.h"
#include "app/PlayWorld.h"
#include "app/scripting/ScreenPoints.h"
#include "app/scripting/StateDump.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/input/Fingers.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"
#include "engine/ui/Screen.h"
#include "platform/gl/Framebuffer.h"
#include "platform/input/RawTouch.h"
#include "platform/render/WorldRenderer.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebFrameLoop.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStorage.h"

namespace {

EM_JS(void, wc_page_ready, (), {
    if (Module['onGameReady']) Module['onGameReady']();
});

EM_JS(void, wc_page_error, (const char* message), {
    var text = UTF8ToString(message);
    if (Module['onGameError'])
        Module['onGameError'](text);
    else
        console.error(text);
});

void ReportError(const std::string& message) {
    engine::Log::Error(message);
    wc_page_error(message.c_str());
}

// The front end of the page: built once at start, lives as long as the page.
struct WebGame {
    platform::WebCanvas canvas{"#canvas"};
    platform::Renderer gpu{canvas.Api()};
    platform::FontCache fonts;
    platform::WorldRenderer renderer{gpu, fonts};
    std::unique_ptr<engine::AssetDatabase> content = app::LoadPlayContent(std::nullopt);
    std::filesystem::path dataFolder = engine::DataFolder::Resolve(app::kDataFolderName, std::nullopt);
    std::unique_ptr<engine::World> world;
    std::optional<platform::WebInput> input;
    bool developer = false;
    std::optional<app::DeveloperConsole> console;
    bool shown = false;
};

WebGame* gGame = nullptr;

void StartAudioOnFirstTap() {
    // Browsers let audio start only from a user's gesture, and this runs inside the first
    // one: the sound device (OpenAL on the page's audio) is opened here. Without one the game
    // plays on silently with one warning.
    if (gGame && gGame->world) app::ConnectSoundDevice(*gGame->world);
}

bool Frame(double seconds) {
    WebGame& game = *gGame;
    try {
        game.canvas.FollowPageSize();
        glm::ivec2 size = game.canvas.DrawableSize();
        engine::Screen::SetSize(*game.world, size);
        game.world->FrameAt(seconds);
        platform::Framebuffer::BindDefault(size);
        game.renderer.Draw(*game.world, size);
        platform::WebStorage::Sync();
        if (!game.shown) {
            game.shown = true;
            wc_page_ready();
        }
        return true;
    } catch (const std::exception& e) {
        ReportError(fmt::format("the game stopped: {}", e.what()));
        return false;
    }
}

void Play(bool /*stored*/) {
    WebGame& game = *gGame;
    try {
        engine::DataFolder::Ensure(game.dataFolder);
        engine::FileIO::SetChangeListener([](const std::string&) { platform::WebStorage::MarkChanged(); });
        game.world = app::MakePlayWorld(*game.content, {.seed = 1, .dataFolder = game.dataFolder});
        app::ConnectFrontEnd(*game.world, game.renderer);
        if (game.developer) game.console.emplace(*game.world);
        game.world->Get<engine::Fingers>().SetScreenDensity(game.canvas.DisplayDpi());
        engine::World* world = game.world.get();
        game.input.emplace(game.canvas,
                           platform::InputCallbacks{
                               .touch = [world](const platform::RawTouch& touch) { app::FeedTouch(*world, touch); },
                               // The game saves when it pauses; the page may never draw again, so sync now.
                               .pause =
                                   [world] {
                                       world->SetApplicationPaused(true);
                                       platform::WebStorage::Sync();
                                   },
                               .resume = [world] { world->SetApplicationPaused(false); },
                           },
                           StartAudioOnFirstTap);
        platform::WebFrameLoop::Run(Frame);
    } catch (const std::exception& e) {
        ReportError(fmt::format("the game could not start: {}", e.what()));
    }
}

}  // namespace

extern "C" {

// The state dump of the running game as JSON text; "null" before the game plays. The text
// stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* WindchargeState() {
    static std::string text;
    try {
        text = gGame && gGame->world ? scripting::StateDump::Text(*gGame->world) : "null";
    } catch (const std::exception& e) {
        text = "null";
        engine::Log::Warning(fmt::format("state: {}", e.what()));
    }
    return text.c_str();
}

// Where to touch the UI element NAME, or the scene object @NAME, as JSON {"x":..,"y":..} in
// CSS pixels from the canvas's top left; null when there is no such thing.
EMSCRIPTEN_KEEPALIVE const char* WindchargeScreenPoint(const char* name) {
    static std::string text;
    text = "null";
    if (!gGame || !gGame->world) return text.c_str();
    std::string target = name;
    try {
        glm::vec2 pixel = target.starts_with('@') ? scripting::ObjectScreenPoint(*gGame->world, target.substr(1))
                                                  : scripting::UiElementCentre(*gGame->world, target);
        float ratio = gGame->canvas.PixelRatio();
        float height = static_cast<float>(gGame->canvas.DrawableSize().y);
        text = fmt::format(R"({{"x":{},"y":{}}})", pixel.x / ratio, (height - pixel.y) / ratio);
    } catch (const scripting::TargetError&) {
    }
    return text.c_str();
}

// One developer console line, and its answer; refused unless the page runs in developer mode.
EMSCRIPTEN_KEEPALIVE const char* WindchargeConsole(const char* line) {
    static std::string text;
    if (!gGame || !gGame->console)
        text = "the console is for developer mode only (index.html?developer)";
    else
        text = gGame->console->Execute(line);
    return text.c_str();
}

// How many storage syncs have finished, and whether a change still waits for one (1) or not (0).
EMSCRIPTEN_KEEPALIVE double WindchargeStorageSyncs() {
    return static_cast<double>(platform::WebStorage::CompletedSyncs());
}
EMSCRIPTEN_KEEPALIVE int WindchargeStoragePending() { return platform::WebStorage::Pending() ? 1 : 0; }

}  // extern "C"

int main(int argc, char** argv) {
    try {
        gGame = new WebGame();
        for (int i = 1; i < argc; ++i) gGame->developer = gGame->developer || std::string(argv[i]) == "--developer";
        platform::WebStorage::Mount(gGame->dataFolder, Play);
    } catch (const std::exception& e) {
        ReportError(fmt::format("the game could not start: {}", e.what()));
    }
    return 0;
}
