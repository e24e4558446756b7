// The per-frame cost of animation and the UI hit test: 200 animators playing a looping
// clip (the level's spinners and pulsing stations), and the over-UI test that every
// finger report asks, on a HUD of 60 elements. Reports time and allocations.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// Both benchmarks build a world, tick it so first-frame work is done, and then time one repeated
// call. The global allocation counter is read just before the timed loop, and its growth divided
// by the iteration count gives allocations per frame or per test. The animators share one
// controller and one clip, so building those is not part of the measured cost.
std::shared_ptr<AnimatorController> Bobbing() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Bob";
    clip->loop = true;
    // The first and last keys hold the same value, here and in the position curve, so the clip
    // repeats without a jump.
    clip->curves.push_back({.property = AnimatedProperty::LocalScale,
                            .keys = {{0, {1, 1, 1, 0}}, {0.5f, {1.1f, 1.1f, 1.1f, 0}}, {1, {1, 1, 1, 0}}}});
    clip->curves.push_back({.property = AnimatedProperty::LocalPosition,
                            .keys = {{0, {0, 0, 0, 0}}, {0.5f, {0, 0.3f, 0, 0}}, {1, {0, 0, 0, 0}}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Merge").AddState("Bob", clip);
    return controller;
}

void BM_AnimationPhase(benchmark::State& state) {
    World world;
    auto controller = Bobbing();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateGameObject("A").AddComponent<Animator>().controller = controller;
    // Ten untimed frames run first, so what they allocate stays out of the count below.
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);
    long long before = bench_support::allocations.load();
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
    // Count times iterations over the measured time, inverted, is the time per animator and frame:
    // 200 animators in a 20 microsecond frame give 100 ns.
    state.counters["per_animator"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UiHitTest(benchmark::State& state) {
    World world;
    auto& ui = world.Get<UiSystem>();
    ui.SetScreenSize({1080, 1920});
    auto& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    // Twenty rows of a panel holding a button holding an icon: 60 controls.
    for (int row = 0; row < 20; ++row) {
        auto& panel = world.CreateGameObject("Row", &root.GetTransform());
        auto& pr = panel.AddComponent<RectTransform>();
        // The float divisor keeps the row from truncating: row 10 spans 0.5 to 0.55, where integer
        // division would start all twenty rows at 0.
        pr.anchorMin = {0, row / 20.0f};
        pr.anchorMax = {1, (row + 1) / 20.0f};
        pr.sizeDelta = {0, 0};
        panel.AddComponent<Image>().raycastTarget = false;
        auto& button = world.CreateGameObject("Button", &panel.GetTransform());
        button.AddComponent<RectTransform>().sizeDelta = {200, 80};
        button.AddComponent<Image>();
        button.AddComponent<Button>();
        auto& icon = world.CreateGameObject("Icon", &button.GetTransform());
        icon.AddComponent<RectTransform>().sizeDelta = {40, 40};
        icon.AddComponent<Image>();
    }
    world.Tick(1.0 / 60);
    long long before = bench_support::allocations.load();
    bool over = false;
    for (auto _ : state) {
        // The xor makes the final value depend on each call's result, and DoNotOptimize stops the
        // compiler from dropping the work.
        over ^= ui.IsPointerOverUI({540, 1000});
        benchmark::DoNotOptimize(over);
    }
    state.counters["allocs/test"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_AnimationPhase)->Arg(200);
BENCHMARK(BM_UiHitTest);
