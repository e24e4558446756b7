// Frames per second of level 1 of the embedded content at 1280x720 off-screen on this
// machine's GL, as `windcharge play` draws it: every windmill point filled with windmills
// of levels 1 to 5, the stations charging and the cars driving, parking and charging, and
// the HUD. Each frame is the game's logic (World::Tick) plus the draw, waited for; the
// counters give the logic's own time and its share of the frame. Run at the low and the
// high quality, and once more profiled (each pass waited for) for the frame's split:
// shadow, opaque, sky, transparent, particles, resolve, UI in milliseconds, with the lit
// draws, their triangles, the shadow casters' and the UI's draws per frame. Every frame
// loop also gives the CPU time of all the program's threads per frame.
//
// The floor in the same program: BM_FlatFill fills the 1280x720 target once with one
// flat colour (clear, then one full-screen triangle of a constant-colour shader), the
// least a frame can cost here; the opaque pass is compared with it, and BM_LitLayer gives
// one layer of the lit shader (fogged, shadowed or not) on the same target. Their target
// has a depth buffer, as the scene's own target has (the frame itself holds colour only, as
// the game's window does; the renderer draws the scene apart and brings it over).
//
//   LP_NUM_THREADS=1 taskset -c 0 build/bench/level_render_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "platform/gl/Framebuffer.h"
#include "platform/gl/Gl.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/image/PngWriter.h"
#include "platform/render/Shaders.h"
#include "platform/render/WorldRenderer.h"

#include "FrameTiming.h"
#include "FullBoardLevel.h"
#include "OffscreenWindow.h"
#include "ScratchFolder.h"

using namespace game;
using namespace platform;

namespace {

constexpr double Step = bench_support::FullBoardStep;
constexpr glm::ivec2 Size = bench_support::FullBoardSize;

// The board prepared once per run and drawn at `quality`.
struct FullBoard {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> gpu;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<WorldRenderer> renderer;
    std::unique_ptr<Framebuffer> target;
    std::unique_ptr<engine::AssetDatabase> content;
    bench_support::ScratchFolder folder;
    engine::ManualWallClock clock;
    std::unique_ptr<engine::World> world;

    bool Open(benchmark::State& state, const RenderQuality& quality) {
        window = OpenOffscreenWindow(state);
        if (!window) return false;
        gpu = std::make_unique<Renderer>(window->Api());
        gpu->SetQuality(quality);
        fonts = std::make_unique<FontCache>();
        renderer = std::make_unique<WorldRenderer>(*gpu, *fonts);
        target = std::make_unique<Framebuffer>(Size, 1, Framebuffer::Attachments::Colour);  // as the window's
        content = app::LoadPlayContent(std::nullopt);
        world = app::MakePlayWorld(*content, {.seed = 1, .dataFolder = folder.path, .wallClock = &clock});
        app::ConnectFrontEnd(*world, *renderer);
        bench_support::FillTheBoard(*world);
        for (int i = 0; i < 5; ++i) {  // warm the caches: meshes, glyphs, shader variants
            engine::Screen::SetSize(*world, Size);
            world->Tick(Step);
            target->Bind();
            renderer->Draw(*world, Size);
        }
        Renderer::Finish();
        return true;
    }
    ~FullBoard() {
        if (world) world->Quit();
    }
};

RenderQuality QualityOf(const benchmark::State& state) {
    RenderQuality quality = state.range(0) ? RenderQuality::High() : RenderQuality::Low();
    if (state.range(1) > 0) quality.resolutionScale = static_cast<float>(state.range(1)) / 100.0f;
    if (state.range(2) > 0) {
        quality.samples = static_cast<int>(state.range(2));
        quality.multisampleInSoftware = quality.samples > 1;  // asked for: even on llvmpipe
        quality.softwareScale = 1;                            // and at the scale asked for
    }
    if (state.range(3) > 0) quality.shadowMapSize = static_cast<int>(state.range(3));
    return quality;
}

}  // namespace

// Arguments: quality (0 low, 1 high), resolution scale in percent, samples for smooth
// edges (1: the post-process pass; more: multisampled even on a software rasteriser; either
// at the scale asked for, where the high quality itself draws a software rasteriser's scene
// smaller), the shadow map's size; 0 keeps the quality's own.
static void BM_LevelOneFullBoard(benchmark::State& state) {
    FullBoard board;
    if (!board.Open(state, QualityOf(state))) return;
    // WC_BENCH_SCREENSHOT=PATH writes the board as drawn, to look at.
    if (const char* shot = std::getenv("WC_BENCH_SCREENSHOT")) WritePng(shot, board.target->Read());
    MeasureFrames(state, *board.world, *board.renderer, *board.target, Size, Step);
}
BENCHMARK(BM_LevelOneFullBoard)
    ->ArgNames({"high", "scale", "samples", "shadowmap"})
    ->Args({0, 100, 0, 0})
    ->Args({1, 100, 0, 0})
    ->Args({1, 100, 1, 0})
    ->Args({1, 100, 4, 0})
    ->Args({0, 75, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The logic's yardstick: the same board's logic, frame after frame, with nothing drawn in
// between. BM_LevelOneFullBoard's logic_median_us is the same logic inside the render
// loop, where the driver's threads and the frame's memory traffic evict it.
static void BM_LevelOneLogicAlone(benchmark::State& state) {
    FullBoard board;
    if (!board.Open(state, RenderQuality::Low())) return;
    std::vector<double> logics;
    for (auto _ : state) {
        double start = BenchSeconds();
        engine::Screen::SetSize(*board.world, Size);
        board.world->Tick(Step);
        logics.push_back(BenchSeconds() - start);
    }
    std::nth_element(logics.begin(), logics.begin() + logics.size() / 2, logics.end());
    state.counters["logic_median_us"] = logics[logics.size() / 2] * 1e6;
}
BENCHMARK(BM_LevelOneLogicAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// Where the logic's time goes inside the render loop against alone: a clock read at the
// end of each frame phase (handlers added after the world's own, so each runs last in its
// phase) splits the tick into its phases; `draw` 1 draws the frame between ticks as
// BM_LevelOneFullBoard does, 0 ticks alone; `draw` 2 draws, then ticks once untimed and
// times the tick after it (what a tick costs once the one after the draw has run). Medians
// in microseconds per phase, and the tick's minor page faults per frame. Under
// `valgrind --tool=callgrind --collect-atstart=no` only the timed ticks are counted, and the
// fixed 30-tick runs (filter `iterations:30`) give the instructions of one tick: the same in
// the loop as alone say that the draw leaves the tick no work.
static void BM_LevelOneLogicPhases(benchmark::State& state) {
    FullBoard board;
    if (!board.Open(state, RenderQuality::High())) return;
    constexpr std::size_t Marks = 7;  // start, input, physics, updates to tweens, animation, late to render, end
    std::array<double, Marks> at{};
    engine::World& world = *board.world;
    const std::array phases{engine::FramePhase::Input, engine::FramePhase::Physics, engine::FramePhase::Tweens,
                            engine::FramePhase::Animation, engine::FramePhase::Render};
    std::vector<int> tokens;
    for (std::size_t i = 0; i < phases.size(); ++i)
        tokens.push_back(world.AddPhaseHandler(phases[i], [&at, i] { at[i + 1] = BenchSeconds(); }));
    std::array<std::vector<double>, Marks - 1> spans;
    std::vector<double> ticks;
    long faults = 0;
    const int64_t draw = state.range(0);
    // `draw` 3: the draw, then a tick of a second board of the same level (its own objects,
    // the same code), then the timed tick: what the code and its branches cost apart from
    // the board's data. `draw` 4: a 32 MB write in place of the draw.
    bench_support::ScratchFolder otherFolder;
    engine::ManualWallClock otherClock;
    std::unique_ptr<engine::World> other;
    if (draw == 3) {
        other =
            app::MakePlayWorld(*board.content, {.seed = 1, .dataFolder = otherFolder.path, .wallClock = &otherClock});
        bench_support::FillTheBoard(*other);
    }
    std::vector<unsigned char> sweep(draw == 4 ? std::size_t{32} << 20 : 0);
    unsigned char fill = 0;
    for (auto _ : state) {
        if (draw == 4) {
            ++fill;  // plain stores a line apart (memset's non-temporal stores wipe nothing)
            for (std::size_t i = 0; i < sweep.size(); i += 64) sweep[i] = fill;
            benchmark::ClobberMemory();
        } else if (draw) {
            board.target->Bind();
            board.renderer->Draw(world, Size);
            Renderer::Finish();
            if (draw == 2) {
                engine::Screen::SetSize(world, Size);
                world.Tick(Step);
            }
            if (draw == 3) {
                engine::Screen::SetSize(*other, Size);
                other->Tick(Step);
            }
        }
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        at[0] = BenchSeconds();
        WC_BENCH_COUNT_TOGGLE();
        engine::Screen::SetSize(world, Size);
        world.Tick(Step);
        WC_BENCH_COUNT_TOGGLE();
        at[Marks - 1] = BenchSeconds();
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        faults += after.ru_minflt - before.ru_minflt;
        for (std::size_t i = 0; i + 1 < Marks; ++i) spans[i].push_back(at[i + 1] - at[i]);
        ticks.push_back(at[Marks - 1] - at[0]);
    }
    for (int token : tokens) world.RemovePhaseHandler(token);
    if (other) other->Quit();
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2] * 1e6;
    };
    if (ticks.empty()) return;
    const std::array<const char*, Marks - 1> names{"input_us",     "physics_us",     "updates_tweens_us",
                                                   "animation_us", "late_render_us", "after_us"};
    for (std::size_t i = 0; i + 1 < Marks; ++i) state.counters[names[i]] = median(spans[i]);
    state.counters["logic_median_us"] = median(ticks);
    state.counters["faults_per_frame"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelOneLogicPhases)
    ->ArgNames({"draw"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_LevelOneLogicPhases)->ArgNames({"draw"})->Arg(0)->Arg(1)->Arg(3)->Iterations(30);

// The same frames with every pass waited for: where the time goes, by the wall clock or
// (`cpu` 1) by the CPU time of all threads, the driver's rasterising threads included.
static void BM_LevelOneFrameSplit(benchmark::State& state) {
    FullBoard board;
    if (!board.Open(state, QualityOf(state))) return;
    // WC_BENCH_COUNT_FRAGMENTS=1: the fragments each pass shades and passes, per pixel.
    board.gpu->SetProfiling(true, state.range(4) != 0, std::getenv("WC_BENCH_COUNT_FRAGMENTS") != nullptr);
    FrameSplit sum;
    double cpuStart = ProgramCpuSeconds();
    WC_BENCH_COUNT_START();
    for (auto _ : state) {
        engine::Screen::SetSize(*board.world, Size);
        board.world->Tick(Step);
        board.target->Bind();
        board.renderer->Draw(*board.world, Size);
        const FrameSplit& split = board.gpu->Split();
        sum.shadow += split.shadow;
        sum.opaque += split.opaque;
        sum.sky += split.sky;
        sum.transparent += split.transparent;
        sum.particles += split.particles;
        sum.resolve += split.resolve;
        sum.ui += split.ui;
        sum.meshDraws += split.meshDraws;
        sum.meshTriangles += split.meshTriangles;
        sum.uiDraws += split.uiDraws;
        sum.shadowDraws += split.shadowDraws;
        for (std::size_t i = 0; i < split.fragmentsShaded.size(); ++i) {
            sum.fragmentsShaded[i] += split.fragmentsShaded[i];
            sum.samplesPassed[i] += split.samplesPassed[i];
        }
    }
    WC_BENCH_COUNT_STOP();
    double cpu = ProgramCpuSeconds() - cpuStart;
    auto frames = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = cpu / frames * 1000;
    state.counters["shadow_ms"] = sum.shadow / frames;
    state.counters["opaque_ms"] = sum.opaque / frames;
    state.counters["sky_ms"] = sum.sky / frames;
    state.counters["transparent_ms"] = sum.transparent / frames;
    state.counters["particles_ms"] = sum.particles / frames;
    state.counters["resolve_ms"] = sum.resolve / frames;
    state.counters["ui_ms"] = sum.ui / frames;
    state.counters["mesh_draws"] = sum.meshDraws / frames;
    state.counters["mesh_triangles"] = sum.meshTriangles / frames;
    state.counters["ui_draws"] = sum.uiDraws / frames;
    state.counters["shadow_draws"] = sum.shadowDraws / frames;
    // Fragments shaded and passing the depth test per pixel of the frame, where counted.
    double pixels = frames * Size.x * Size.y;
    for (auto [pass, name] : {std::pair{RenderPass::Opaque, "opaque"}, std::pair{RenderPass::Sky, "sky"}}) {
        auto i = static_cast<std::size_t>(pass);
        if (sum.fragmentsShaded[i] == 0) continue;
        state.counters[fmt::format("{}_shaded_per_pixel", name)] = sum.fragmentsShaded[i] / pixels;
        state.counters[fmt::format("{}_passed_per_pixel", name)] = sum.samplesPassed[i] / pixels;
    }
}
BENCHMARK(BM_LevelOneFrameSplit)
    ->ArgNames({"high", "scale", "samples", "shadowmap", "cpu"})
    ->Args({0, 100, 0, 0, 0})
    ->Args({1, 100, 0, 0, 0})
    ->Args({1, 100, 1, 0, 0})
    ->Args({1, 100, 4, 0, 0})
    ->Args({1, 100, 0, 768, 0})
    ->Args({1, 100, 0, 1024, 0})
    ->Args({1, 100, 0, 768, 1})
    ->Args({1, 100, 0, 1024, 1})
    ->Args({0, 100, 0, 0, 1})
    ->Args({1, 100, 0, 0, 1})
    ->Args({0, 25, 0, 0, 0})
    ->Args({1, 25, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The fill floor: one flat colour over the whole target, waited for.
static void BM_FlatFill(benchmark::State& state) {
    std::unique_ptr<Window> window = OpenOffscreenWindow(state);
    if (!window) return;
    Framebuffer target(Size);
    ShaderProgram flat("flat", window->Api(),
                       "void main() {\n"
                       "    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
                       "    gl_Position = vec4(corner, 0.5, 1.0);\n"
                       "}\n",
                       "uniform vec4 uColour;\nout vec4 fragColour;\nvoid main() { fragColour = uColour; }\n");
    Renderer gpu(window->Api());
    flat.Use();
    flat.Set("uColour", glm::vec4(0.3f, 0.6f, 0.4f, 1.0f));
    double cpuStart = ProgramCpuSeconds();
    for (auto _ : state) {
        target.Bind();
        gpu.BeginFrame(Size);
        flat.Use();
        gpu.DrawFullScreen();
        Renderer::Finish();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = (ProgramCpuSeconds() - cpuStart) / frames * 1000;
}
BENCHMARK(BM_FlatFill)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// One layer of the lit shader over the whole target (the ground seen from above), with the
// level's linear fog (`fog` 1) and the sun's shadow map looked up (`shadows` 1, the map
// itself drawn for one box): what a shaded pixel of the opaque pass costs against the floor.
static void BM_LitLayer(benchmark::State& state) {
    std::unique_ptr<Window> window = OpenOffscreenWindow(state);
    if (!window) return;
    Framebuffer target(Size);
    Renderer gpu(window->Api());
    Fog fog{state.range(0) ? FogMode::Linear : FogMode::Off, {0.75f, 0.87f, 0.98f}, 70, 200};
    auto camera = CameraView::LookAt({0, 10, 0.01f}, {0, 0, 0}, 55, static_cast<float>(Size.x) / Size.y);
    glm::mat4 sun = glm::ortho(-60.0f, 60.0f, -60.0f, 60.0f, 0.1f, 100.0f) *
                    glm::lookAt(glm::vec3(0, 50, 0.01f), glm::vec3(0), glm::vec3(0, 1, 0));
    MeshInstance ground = Renderer::InstanceOf(glm::scale(glm::mat4(1), {100, 1, 100}), Surface{{0.3f, 0.7f, 0.3f, 1}});
    double cpuStart = ProgramCpuSeconds();
    for (auto _ : state) {
        target.Bind();
        gpu.BeginFrame(Size);
        gpu.SetScene(camera, Lighting{}, fog, SkyGradient{});
        if (state.range(1)) {
            gpu.BeginShadows(sun);
            gpu.DrawShadowCaster(gpu.Mesh(PrimitiveShape::Box), glm::translate(glm::mat4(1), {0, 1, 0}));
            gpu.EndShadows();
        }
        gpu.DrawInstances(gpu.Mesh(PrimitiveShape::Plane), {&ground, 1});
        Renderer::Finish();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = (ProgramCpuSeconds() - cpuStart) / frames * 1000;
}
BENCHMARK(BM_LitLayer)
    ->ArgNames({"fog", "shadows"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The pass that brings the scene onto the frame alone: the high quality's 85 % scene image
// scaled up onto the 1280x720 frame by one fetch a pixel with the renderer's own present
// shaders, filtered (`filter` 1, as the game draws it) or the nearest pixel (0), into a
// frame of colour only (`frame_depth` 0, as the game's window and screenshots are, where
// llvmpipe takes its 8-bit path) or one with a depth buffer (1, the general path): what
// the filter and the frame cost against the fill floor.
static void BM_PresentPass(benchmark::State& state) {
    std::unique_ptr<Window> window = OpenOffscreenWindow(state);
    if (!window) return;
    Framebuffer scene(glm::ivec2(glm::vec2(Size) * 0.85f));
    Framebuffer target(Size, 1,
                       state.range(1) ? Framebuffer::Attachments::ColourAndDepth : Framebuffer::Attachments::Colour);
    ShaderProgram present("present", window->Api(), Shaders::PresentVertexShader, Shaders::PresentFragmentShader);
    glBindTexture(GL_TEXTURE_2D, scene.ColourTexture());
    GLint filter = state.range(0) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    double cpuStart = ProgramCpuSeconds();
    for (auto _ : state) {
        target.Bind();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        present.Use();
        present.Set("uScene", 0);
        present.Set("uShift", 0.5f / glm::vec2(scene.Size()));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.ColourTexture());
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        Renderer::Finish();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["all_threads_cpu_ms"] = (ProgramCpuSeconds() - cpuStart) / frames * 1000;
    glDeleteVertexArrays(1, &vertexArray);
}
BENCHMARK(BM_PresentPass)
    ->ArgNames({"filter", "frame_depth"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
