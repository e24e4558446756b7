// The windmills' hot paths, engine included: one frame of a level with 30 windmills
// producing, 10 cars on their laps and a windmill dragged by a finger; and the idle
// catch-up of 30 restored windmills after 30 days and after ten years away, into a chain
// of 6 stations, small ones or ones of tens of millions (the goal: under 10 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/game/windmills/WindmillTestKit.h"  // the small level of the windmill tests
#include "game/charging/Car.h"
#include "game/frame/EventManager.h"
#include "tests/support/TempFolder.h"

using namespace game;

namespace {

using namespace windmill_test;

std::string ThirtyWindmills(double lastGenerationTime) {
    std::string records;
    for (int i = 0; i < 30; ++i)
        records += fmt::format(R"({}{{"Id":{},"Level":{},"LastGenerationTime":{:.3f}}})", i ? "," : "", i, 1 + i % 3,
                               lastGenerationTime);
    return records;
}

void WriteSave(const std::filesystem::path& folder, const std::string& windmills, std::size_t chargers) {
    std::string stations;
    for (std::size_t i = 0; i < chargers; ++i)
        stations += fmt::format(R"({}{{"Id":{},"IsUnlocked":{},"ChargedAmount":0.0}})", i ? "," : "", i, i == 0);
    std::ofstream(folder / "progression.dat")
        << R"({"Windmills":[)" << windmills << R"(],"Chargers":[)" << stations
        << R"(],"Currency":100000,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":10})";
}

double Seconds(const engine::ManualWallClock& clock) {
    return static_cast<double>(clock.UtcNow().ticksSinceEpoch) / engine::DateTime::TicksPerSecond;
}

void BM_LevelFrame(benchmark::State& state) {
    RegisterTypes();
    testing_support::TempFolder folder;
    engine::ManualWallClock clock;
    LevelValues values;
    values.Points = 30;
    values.Cars = static_cast<int>(state.range(0));
    values.ChargerCapacities = {1e9f, 1e9f};
    WriteSave(folder.Path(), ThirtyWindmills(Seconds(clock)), 2);
    engine::MemoryContentSource source(LevelContent(values));
    engine::AssetDatabase content(source);
    Game game(content, folder.Path(), clock, 3);

    // A finger holds the windmill of point 0 and keeps moving it over empty ground.
    game.Feed().Down(0, game.ScreenOf(game.PointPosition(0)));
    game.Run(0.5);
    if (game.entities->HeldEntity() == nullptr) state.SkipWithError("no windmill picked up");
    int frame = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(frame++ % 20);
        game.Feed().Move(0, game.ScreenOf({x, 0, 10}));
        game.Tick(1.0 / 60);
    }
    state.counters["windmills"] = static_cast<double>(game.entities->Windmills().size());
    state.counters["cars"] = static_cast<double>(game.world.FindObjectsOfType<Car>().size());
    state.counters["station0"] = game.Station(0).ChargedAmount();
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(0)->Unit(benchmark::kMicrosecond);

// Arguments: days away, and the stations' capacities multiplied by 10^arg.
void BM_IdleCatchUp(benchmark::State& state) {
    RegisterTypes();
    testing_support::TempFolder folder;
    engine::ManualWallClock clock;
    LevelValues values;
    values.Points = 30;
    const float scale = std::pow(10.0f, static_cast<float>(state.range(1)));
    values.ChargerCapacities = {200 * scale, 400 * scale, 600 * scale, 800 * scale, 1000 * scale, 1200 * scale};
    const double away = static_cast<double>(state.range(0)) * 24 * 3600;
    WriteSave(folder.Path(), ThirtyWindmills(Seconds(clock)), 6);
    engine::MemoryContentSource source(LevelContent(values));
    engine::AssetDatabase content(source);
    Game game(content, folder.Path(), clock, 3);
    std::vector<Windmill*> windmills = game.Windmills();
    std::vector<WindmillSaveData> records;
    for (Windmill* w : windmills) records.push_back({w->Id(), w->Level(), Seconds(clock) - away});

    for (auto _ : state) {
        state.PauseTiming();
        for (auto& charger : game.Facade().Chargers) charger->Init();
        game.Station(0).SetNext();
        // Windmills left without a station by the last pass take the first one again.
        EventManager::FullChargerLostChargeEvent.Raise();
        state.ResumeTiming();
        for (std::size_t i = 0; i < windmills.size(); ++i) windmills[i]->LoadData(records[i]);
    }
    state.counters["lastStationFull"] = game.Station(5).IsReachedCapacity();
}
BENCHMARK(BM_IdleCatchUp)->ArgNames({"days", "capacity10^"})->Args({30, 0})->Args({3650, 0})->Args({3650, 5})->Unit(benchmark::kMicrosecond);

}  // namespace
