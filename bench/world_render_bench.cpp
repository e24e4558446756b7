// Frames per second of a full board drawn from an engine World at 1280x720 off-screen on
// this machine's GL: about 30 windmills (tower and spinning rotor, two meshes of several
// parts each), 6 stations with their fill, 10 cars with charge rings and money labels, and
// the HUD. Each frame is the world's logic (World::Tick) plus the draw, waited for; the
// counters give the logic's own time and its share of the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fmt/format.h>
#include <memory>

#include "app/DemoWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Screen.h"
#include "platform/PlatformError.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/render/WorldRenderer.h"
#include "platform/window/Window.h"

#include "FrameTiming.h"
#include "OffscreenWindow.h"

using namespace platform;

namespace {

void BuildBoard(engine::World& world) {
    namespace demo = app::DemoWorld;
    demo::MakeCamera(world, {0, 16, -24}, {0, 0, 4});
    demo::MakeLighting(world);
    demo::MakeGround(world, 300);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column)
            demo::MakeWindmill(world, {-10 + column * 4.0f, 0, 2 + row * 3.5f}, 60.0f + 15 * column);
    for (int i = 0; i < 6; ++i) demo::MakeStation(world, {-11 + i * 4.4f, 0, -3}, 3.5f * i, true);
    for (int i = 0; i < 10; ++i) {
        float x = -12 + i * 2.7f;
        demo::MakeCar(world, {x, 0, -8}, {0.3f + 0.07f * i, 0.4f, 0.9f - 0.07f * i, 1}, 0.1f * i, true);
        demo::MakeWorldLabel(world, {x, 1.8f, -8}, fmt::format("${}", 120 + 35 * i), 0.5f);
    }
    demo::MakeHud(world);
}

}  // namespace

static void BM_FullBoardWorld(benchmark::State& state) {
    std::unique_ptr<Window> window = OpenOffscreenWindow(state);
    if (!window) return;
    const glm::ivec2 size{1280, 720};
    Renderer gpu(window->Api());
    FontCache fonts;
    WorldRenderer renderer(gpu, fonts);
    Framebuffer target(size);
    engine::World world;
    BuildBoard(world);
    for (int i = 0; i < 5; ++i) {  // warm the caches: meshes, glyphs
        engine::Screen::SetSize(world, size);
        world.Tick(1.0 / 60);
        target.Bind();
        renderer.Draw(world, size);
    }
    Renderer::Finish();
    // WC_BENCH_SCREENSHOT=PATH writes the board as drawn, to look at.
    if (const char* shot = std::getenv("WC_BENCH_SCREENSHOT")) WritePng(shot, target.Read());

    MeasureFrames(state, world, renderer, target, size, 1.0 / 60);
    state.counters["meshes"] = static_cast<double>(renderer.CachedMeshCount());
}
BENCHMARK(BM_FullBoardWorld)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
