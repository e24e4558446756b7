// The game frame's hot paths: raising a channel (DragInputEvent is raised on every
// finger update), a listener joining and leaving as windmills come and go, and the
// currency text the HUD redraws. Reports ns per call and allocations per call.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "game/frame/EventManager.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/util/Extension.h"

using namespace game;

namespace {

// Two benchmarks fill a world with listeners on the EventManager channels and time either raising
// one channel or switching one listener off and on, while a third times number formatting alone.
// Each does its setup first, reads the allocation counter, runs the timed loop and passes the
// earlier reading to Allocations, so setup allocations stay out of the result.
class DragHearer : public ListeningBehaviour {
public:
    float travelled = 0;

protected:
    void AddListeners(EventListeners& listeners) override {
        listeners.Add(EventManager::DragInputEvent, &DragHearer::OnDragInput);
        listeners.Add(EventManager::DownInputEvent, &DragHearer::OnDownInput);
        listeners.Add(EventManager::UpInputEvent, &DragHearer::OnUpInput);
    }

private:
    void OnDragInput(const DragInputData& data) { travelled += data.WorldPosition.x; }
    void OnDownInput(const DownInputData&) {}
    void OnUpInput(const UpInputData&) {}
};

void Allocations(benchmark::State& state, long long before) {
    // Called after the loop, when iterations() holds the full count: 3000 more allocations over
    // 1000 iterations report 3 per call.
    state.counters["allocs/call"] =
        benchmark::Counter(double(bench_support::allocations.load() - before) / double(state.iterations()));
}

void BM_RaiseDragInput(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("Windmill").AddComponent<DragHearer>();
    const DragInputData data{{1, 0, 2}};
    long long before = bench_support::allocations.load();
    for (auto _ : state) EventManager::DragInputEvent.Raise(data);
    Allocations(state, before);
}

void BM_ListenerJoinsAndLeaves(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("Windmill").AddComponent<DragHearer>();
    auto& newcomer = world.CreateGameObject("Newcomer").AddComponent<DragHearer>();
    long long before = bench_support::allocations.load();
    for (auto _ : state) {
        // One iteration is a leave plus a join, so both figures cover the pair, and it ends
        // enabled as it began. With Arg(50) the newcomer is the 51st component.
        newcomer.SetEnabled(false);
        newcomer.SetEnabled(true);
    }
    Allocations(state, before);
}

void BM_FormatNumberText(benchmark::State& state) {
    std::int32_t number = 1234567;
    long long before = bench_support::allocations.load();
    for (auto _ : state) {
        // Without DoNotOptimize the compiler could drop work whose result is never read.
        benchmark::DoNotOptimize(Extension::FormatNumberText(number));
        number = number * 7 % 2000000000 + 1;
    }
    Allocations(state, before);
}

}  // namespace

BENCHMARK(BM_RaiseDragInput)->Arg(1)->Arg(50)->Arg(500);
BENCHMARK(BM_ListenerJoinsAndLeaves)->Arg(50)->Arg(500);
BENCHMARK(BM_FormatNumberText);
