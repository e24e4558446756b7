// Frames per second of level 1 of the embedded content at 1280x720 off-screen on this
// machine's GL, as `windcharge play` draws it: every windmill point filled with windmills
// of levels 1 to 5, the stations charging and the cars driving, parking and charging, and
// the HUD. Each frame is the game's logic (World::Tick) plus the draw, waited for; the
// counters give the logic's own time and its share of the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include <unistd.h>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/render/WorldRenderer.h"

#include "FrameTiming.h"
#include "OffscreenWindow.h"

using namespace platform;

namespace {

constexpr double Step = 1.0 / 60;
constexpr glm::ivec2 Size{1280, 720};

// A fresh folder for the game's saves, removed afterwards.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("windcharge-bench-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

LevelController* PlayedLevel(engine::World& world) {
    for (LevelController* levels : world.FindObjectsOfType<LevelController>())
        if (levels->LevelFacade()) return levels;
    return nullptr;
}

// Level 1 prepared, every point holding a windmill (levels 1 to 5 in turn), then a few
// seconds of play so that stations fill and cars come to charge.
void FillTheBoard(engine::World& world) {
    for (int frame = 0; frame < 300 && !PlayedLevel(world); ++frame) world.Tick(Step);
    LevelController* levels = PlayedLevel(world);
    if (!levels) throw std::runtime_error("the game scene never prepared a level");
    EntityController& entities = levels->EntityController();
    for (std::size_t i = entities.Windmills().size(); i < levels->LevelFacade()->WindmillPoints.size(); ++i)
        entities.SpawnWindmill(nullptr);
    int level = 0;
    for (const auto& windmill : entities.Windmills()) windmill->SetLevel(1 + level++ % 5);
    for (int frame = 0; frame < 240; ++frame) {
        WorldRenderer::SetScreenSize(world, Size);
        world.Tick(Step);
    }
}

}  // namespace

static void BM_LevelOneFullBoard(benchmark::State& state) {
    std::unique_ptr<Window> window = OpenOffscreenWindow(state);
    if (!window) return;
    Renderer gpu(window->Api());
    FontCache fonts;
    WorldRenderer renderer(gpu, fonts);
    Framebuffer target(Size);
    auto content = app::LoadPlayContent(std::nullopt);
    ScratchFolder folder;
    engine::ManualWallClock clock;
    auto world = app::MakePlayWorld(*content, {.seed = 1, .dataFolder = folder.path, .wallClock = &clock});
    app::ConnectFrontEnd(*world, renderer);
    FillTheBoard(*world);
    for (int i = 0; i < 5; ++i) {  // warm the caches: meshes, glyphs
        WorldRenderer::SetScreenSize(*world, Size);
        world->Tick(Step);
        target.Bind();
        renderer.Draw(*world, Size);
    }
    Renderer::Finish();
    // WC_BENCH_SCREENSHOT=PATH writes the board as drawn, to look at.
    if (const char* shot = std::getenv("WC_BENCH_SCREENSHOT")) WritePng(shot, target.Read());

    MeasureFrames(state, *world, renderer, target, Size, Step);
    world->Quit();
}
BENCHMARK(BM_LevelOneFullBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
