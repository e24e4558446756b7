// The windmills' hot paths, engine included, on the embedded content's large board (level
// 6: 12 windmill points, 4 stations, 4 cars): one frame of the whole game with every point's
// windmill producing, the cars on their laps and a windmill dragged by a finger; and the
// idle catch-up of the 12 windmills restored after 30 days and after ten years away, into
// the level's stations as authored or made 10^5 times larger (the goal: under 10 ms).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/Fingers.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/charging/Car.h"
#include "game/charging/Charger.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/persistence/DataManager.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"

using namespace game;

namespace {

constexpr double Step = 1.0 / 60;
constexpr const char* LargeBoardChargers = "settings/Level6Chargers.json";

double Seconds(const engine::ManualWallClock& clock) {
    return static_cast<double>(clock.UtcNow().ticksSinceEpoch) / engine::DateTime::TicksPerSecond;
}

// The embedded content, the large board's station capacities multiplied by `scale`.
std::unique_ptr<engine::AssetDatabase> Content(double scale) {
    RegisterGameTypes();
    std::map<std::string, std::string> files;
    for (const engine::EmbeddedFile& f : engine::EmbeddedContentFiles())
        files[f.path] = std::string(reinterpret_cast<const char*>(f.data), f.size);
    auto chargers = nlohmann::ordered_json::parse(files.at(LargeBoardChargers));
    for (auto& capacity : chargers.at("ChargerCapacities")) capacity = capacity.get<double>() * scale;
    files[LargeBoardChargers] = chargers.dump();
    engine::MemoryContentSource source(std::move(files), "embedded content");
    return std::make_unique<engine::AssetDatabase>(source);
}

// The game on level 6 with a windmill on each point, saved as they stood now.
struct LargeBoard {
    bench_support::ScratchFolder folder;
    engine::ManualWallClock clock;
    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<engine::World> world;
    LevelController* levels = nullptr;

    explicit LargeBoard(double capacityScale) : content(Content(capacityScale)) {
        std::string windmills;
        for (int i = 0; i < 12; ++i)
            windmills += fmt::format(R"({}{{"Id":{},"Level":{},"LastGenerationTime":{:.3f}}})", i ? "," : "", i,
                                     1 + i % 3, Seconds(clock));
        std::ofstream(folder.path / "level.dat")
            << R"({"CurrentLevelIndex":5,"CurrentLevelNo":6,"LevelIndicesToRepeat":[]})";
        std::ofstream(folder.path / "progression.dat")
            << R"({"Windmills":[)" << windmills
            << R"(],"Chargers":[],"Currency":100000,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1})";
        world = app::MakePlayWorld(*content, {.seed = 3, .dataFolder = folder.path, .wallClock = &clock});
        world->Prefs().SetInt(DataManager::FirstSessionKey, 0);  // not a first start: the saves above are played
        for (int frame = 0; frame < 600 && !app::LevelReady(*world); ++frame) world->Tick(Step);
        levels = world->FindObjectOfType<LevelController>();
    }
    bool Ready() const { return levels && levels->LevelFacade() && Windmills().size() == 12; }
    LevelFacade& Facade() const { return *levels->LevelFacade(); }
    EntityController& Entities() const { return levels->EntityController(); }
    std::vector<Windmill*> Windmills() const {
        std::vector<Windmill*> out;
        for (const auto& w : levels->EntityController().Windmills()) out.push_back(w.Get());
        return out;
    }
    glm::vec2 ScreenOf(glm::vec3 position) const {
        return glm::vec2(engine::Camera::Main(*world)->WorldToScreenPoint(position));
    }
    engine::TouchFeed& Feed() const { return world->Get<engine::Fingers>().Feed(); }
};

void BM_LevelFrame(benchmark::State& state) {
    LargeBoard board(1);
    if (!board.Ready()) return state.SkipWithError("level 6 did not come up with 12 windmills");

    // A finger holds the windmill of the first point and keeps moving it about the board.
    const glm::vec3 start = board.Facade().WindmillPoints.front()->GetTransform().Position();
    board.Feed().Down(0, board.ScreenOf(start));
    for (int frame = 0; frame < 30; ++frame) board.world->Tick(Step);
    if (board.Entities().HeldEntity() == nullptr) return state.SkipWithError("no windmill picked up");
    int frame = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(frame++ % 20) * 0.2f;
        board.Feed().Move(0, board.ScreenOf(start + glm::vec3(x, 0, 1)));
        board.world->Tick(Step);
    }
    state.counters["windmills"] = static_cast<double>(board.Windmills().size());
    state.counters["cars"] = static_cast<double>(board.world->FindObjectsOfType<Car>().size());
    state.counters["station0"] = board.Facade().Chargers.front()->ChargedAmount();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Arguments: days away, and the stations' capacities multiplied by 10^arg.
void BM_IdleCatchUp(benchmark::State& state) {
    LargeBoard board(std::pow(10.0, static_cast<double>(state.range(1))));
    if (!board.Ready()) return state.SkipWithError("level 6 did not come up with 12 windmills");
    const double away = static_cast<double>(state.range(0)) * 24 * 3600;
    std::vector<Windmill*> windmills = board.Windmills();
    std::vector<WindmillSaveData> records;
    records.reserve(windmills.size());
    for (Windmill* w : windmills) records.push_back({w->Id(), w->Level(), Seconds(board.clock) - away});

    for (auto _ : state) {
        state.PauseTiming();
        for (auto& charger : board.Facade().Chargers) charger->Init();
        board.Facade().Chargers.front()->SetNext();
        // Windmills left without a station by the last pass take the first one again.
        EventManager::FullChargerLostChargeEvent.Raise();
        state.ResumeTiming();
        for (std::size_t i = 0; i < windmills.size(); ++i) windmills[i]->LoadData(records[i]);
    }
    state.counters["lastStationFull"] = board.Facade().Chargers.back()->IsReachedCapacity();
}
BENCHMARK(BM_IdleCatchUp)
    ->ArgNames({"days", "capacity10^"})
    ->Args({30, 0})
    ->Args({3650, 0})
    ->Args({3650, 5})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
