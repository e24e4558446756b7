// The whole game as a player meets it: the embedded default content, the boot scene, the
// publisher SDK's ready call, the game scene, and touches on the real HUD buttons, on a
// fresh data folder and a manual wall clock. A second start on the same folder picks the
// game up where the first one quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ContentSelection.h"
#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGeometry.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/charging/Charger.h"
#include "game/frame/EventManager.h"
#include "game/levels/IncomeSettings.h"
#include "game/levels/WindmillSettings.h"
#include "game/persistence/DataManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/screens/FailUI.h"
#include "game/screens/IngameUI.h"
#include "game/screens/SuccessUI.h"
#include "game/screens/TutorailUI.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"
#include "game/windmills/EntityController.h"
#include "platform/input/RawTouch.h"
#include "platform/render/WorldRenderer.h"
#include "platform/text/FontCache.h"
#include "platform/text/TextMeshBuilder.h"
#include "tests/game/persistence/SaveFolder.h"

namespace {

constexpr double Frame = 1.0 / 32;
constexpr glm::ivec2 Screen{1280, 720};

class WholeGame {
public:
    explicit WholeGame(const save_testing::SaveFolder& data) : content(app::LoadPlayContent(std::nullopt)) {
        world = app::MakePlayWorld(*content, engine::WorldOptions{7, data.temp.Path(), &data.clock});
        app::ConnectFingersToUi(*world);
        firstScene = world->ActiveSceneName();
        sdkReadyAtStart = world->Get<engine::PublisherSdk>().IsReady();
        for (int frame = 0; frame < 200 && !Levels(); ++frame) Tick();
        if (!Levels() || !Levels()->LevelFacade()) throw std::runtime_error("the game scene never prepared a level");
        Tick();  // the HUD shows the prepared level
    }
    ~WholeGame() {
        world->Quit();
        world.reset();
    }

    void Tick() {
        platform::WorldRenderer::SetScreenSize(*world, screen);
        world->Tick(Frame);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += Frame) Tick();
    }

    template <typename T>
    T* Find() const {
        auto found = world->FindObjectsOfType<T>();
        return found.empty() ? nullptr : found.front();
    }
    LevelController* Levels() const {
        LevelController* levels = Find<LevelController>();
        return levels && levels->LevelFacade() ? levels : nullptr;
    }
    engine::GameObject& Hud(const std::string& path) const {
        engine::Transform* found = Find<IngameUI>()->GetTransform().Find("Panel/" + path);
        if (!found) throw std::out_of_range("no HUD object " + path);
        return found->GetGameObject();
    }
    std::string HudText(const std::string& path) const { return Hud(path).GetComponent<engine::TextLabel>()->Text(); }

    // A finger down and up on the middle of a HUD button, as the window delivers it.
    void Tap(const std::string& button) { TapObject(Hud(button)); }
    void TapObject(const engine::GameObject& target) {
        std::optional<glm::vec2> centre;
        for (const engine::UiDrawItem& item : world->Get<engine::UiSystem>().DrawList())
            if (item.graphic && &item.graphic->GetGameObject() == &target) centre = item.screenRect.Center();
        if (!centre) throw std::out_of_range("button " + target.Name() + " is not on the screen");
        app::FeedTouch(*world, {platform::RawTouch::Down, 0, centre->x, centre->y});
        Tick();
        app::FeedTouch(*world, {platform::RawTouch::Up, 0, centre->x, centre->y});
        Tick();
    }

    // A finger picks the windmill on one point up (held past the hold time), drags it onto
    // another point and lifts there.
    void Drag(const WindmillPoint& from, const WindmillPoint& to) {
        const engine::Camera& camera = *engine::Camera::Main(*world);
        const glm::vec2 a(camera.WorldToScreenPoint(from.GetTransform().Position()));
        const glm::vec2 b(camera.WorldToScreenPoint(to.GetTransform().Position()));
        app::FeedTouch(*world, {platform::RawTouch::Down, 1, a.x, a.y});
        Run(0.5);
        for (int step = 1; step <= 8; ++step) {
            const glm::vec2 at = glm::mix(a, b, step / 8.0f);
            app::FeedTouch(*world, {platform::RawTouch::Move, 1, at.x, at.y});
            Tick();
        }
        Tick();
        app::FeedTouch(*world, {platform::RawTouch::Up, 1, b.x, b.y});
        Run(1);
    }
    std::vector<WindmillPoint*> Occupied() const {
        std::vector<WindmillPoint*> points;
        for (const auto& point : Levels()->LevelFacade()->WindmillPoints)
            if (point->Windmill) points.push_back(point.Get());
        return points;
    }
    // Game time until the currency reaches `amount`, at most `limit` seconds.
    double EarnUntil(int amount, double limit) {
        double waited = 0;
        while (Levels()->Currency() < amount && waited < limit) {
            Run(0.5);
            waited += 0.5;
        }
        return waited;
    }

    std::size_t WindmillCount() const { return Find<EntityController>()->Windmills().size(); }
    Charger& Station(std::size_t index) const { return *Levels()->LevelFacade()->Chargers.at(index); }
    std::size_t StationCount() const { return Levels()->LevelFacade()->Chargers.size(); }
    bool EveryStationFull() const {
        for (std::size_t i = 0; i < StationCount(); ++i)
            if (!Station(i).IsReachedCapacity()) return false;
        return true;
    }
    float ChargeOnTheStations() const {
        float sum = 0;
        for (std::size_t i = 0; i < StationCount(); ++i) sum += Station(i).ChargedAmount();
        return sum;
    }
    double Now() const { return world->GetTime().TimeAsDouble(); }
    int WindmillCost() const { return Find<EntityController>()->WindmillCost(); }
    bool CanBuyWindmill() const {
        return Hud("Windmill").GetComponent<engine::Button>()->interactable && Levels()->Currency() >= WindmillCost();
    }

    // Drags the first two windmills of one level (below the last) together; false if none match.
    bool MergeATwin() {
        const int maxLevel = Levels()->WindmillSettings().MaxLevel;
        auto points = Occupied();
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                if (points[i]->Windmill->Level() == points[j]->Windmill->Level() && points[i]->Windmill->Level() < maxLevel) {
                    Drag(*points[i], *points[j]);
                    return true;
                }
        return false;
    }
    // The scripted player: buys income and windmills whenever the currency covers them and
    // merges twins, until the stage button shows (at most `limit` seconds). The game time it took.
    double PlayUntilTheStageButtonShows(double limit) {
        const double start = Now();
        while (!Hud("Stage").ActiveSelf() && Now() - start < limit) {
            if (Levels()->Currency() >= Levels()->IncomeCost()) Tap("Income");
            if (CanBuyWindmill()) Tap("Windmill");
            MergeATwin();
            Run(1);
        }
        return Now() - start;
    }
    // The stage button, then the success screen's button.
    void TakeTheNextLevel() {
        Tap("Stage");
        Run(2);
        const engine::Transform* next = Find<SuccessUI>()->GetTransform().Find("Panel/Button");
        if (!next || !next->GetGameObject().ActiveInHierarchy()) throw std::logic_error("the success screen does not show");
        TapObject(next->GetGameObject());
        Run(1);
    }
    LevelSaveManager& LevelSave() const { return Find<DataManager>()->LevelSaveManager(); }

    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<engine::World> world;
    std::string firstScene;
    bool sdkReadyAtStart = true;
    glm::ivec2 screen = Screen;
};

// A number of stored charge, as the save files write a float: here always a whole number.
std::string Charge(float amount) {
    EXPECT_EQ(amount, std::floor(amount)) << "one production step is one unit of charge";
    return fmt::format("{}.0", static_cast<long long>(amount));
}

// A returning player's folder standing at the start of the level with this index.
void StandAtLevel(save_testing::SaveFolder& folder, int levelIndex) {
    folder.Write("prefs.json", R"({"FirstSession":0})");
    folder.Write("level.dat", fmt::format(R"({{"CurrentLevelIndex":{},"CurrentLevelNo":{},"LevelIndicesToRepeat":[]}})",
                                          levelIndex, levelIndex + 1));
}

// Where the renderer draws a label's text: its block of lines, pivoted in its rect.
class TextBoxes {
public:
    engine::Rect Of(const engine::UiDrawItem& item) {
        const glm::vec2 pivot = engine::TextLabel::AlignmentPivot(item.label->alignment);
        const int size = std::max(1, static_cast<int>(std::lround(item.label->size * item.scale)));
        const glm::vec2 measured = _text.Measure(item.label->text, {.size = size, .weight = platform::FontWeight::Bold});
        const glm::vec2 anchor = item.screenRect.min + pivot * item.screenRect.Size();
        return engine::Rect{anchor - pivot * measured, anchor - pivot * measured + measured};
    }

private:
    platform::FontCache _fonts;
    platform::TextMeshBuilder _text{_fonts};
};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}

class WholeGameTest : public testing::Test {
protected:
    save_testing::SaveFolder data;
};

TEST_F(WholeGameTest, TheDefaultContentPassesItsOwnChecks) {
    RegisterGameTypes();
    auto problems = engine::AssetDatabase::Check(*app::OpenContent(std::nullopt));
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << (problems.empty() ? "" : problems.front().message);
}

TEST_F(WholeGameTest, ANewPlayerBuildsAWindmillFillsTheFirstStationAndIsPaidThenComesBackToTheSameGame) {
    int currency = 0;
    {
        WholeGame game(data);
        EXPECT_EQ(game.world->ActiveSceneName(), "Game");
        EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 1");
        const int start = game.Levels()->Currency();
        EXPECT_EQ(game.HudText("TopBar/Currency"), std::to_string(start));
        ASSERT_EQ(game.WindmillCount(), 0u);

        game.Tap("Windmill");
        ASSERT_EQ(game.WindmillCount(), 1u) << "the windmill button bought one";
        const int afterPurchase = game.Levels()->Currency();
        EXPECT_LT(afterPurchase, start);

        // The first station fills from the windmill, then a car parks at it and pays.
        double waited = 0;
        while (game.Levels()->Currency() <= afterPurchase && waited < 120) {
            game.Run(0.5);
            waited += 0.5;
        }
        EXPECT_TRUE(game.Station(0).IsReachedCapacity());
        EXPECT_GT(game.Levels()->Currency(), afterPurchase) << "no car paid within two minutes";
        EXPECT_LT(waited, 60) << "level 1's first payment should come within a minute";
        currency = game.Levels()->Currency();
        EXPECT_EQ(game.HudText("TopBar/Currency"), std::to_string(currency));
    }
    data.clock.Advance(1);
    WholeGame again(data);
    EXPECT_EQ(again.HudText("TopBar/Level"), "LEVEL 1");
    EXPECT_EQ(again.WindmillCount(), 1u);
    EXPECT_TRUE(again.Station(0).IsReachedCapacity());
    EXPECT_GE(again.Levels()->Currency(), currency);
}

TEST_F(WholeGameTest, TwoWindmillsMergeByDragAndLevelOneIsWonWithinMinutes) {
    WholeGame game(data);
    game.Tap("Windmill");
    ASSERT_EQ(game.WindmillCount(), 1u);
    const int price = std::stoi(game.HudText("Windmill/Cost"));
    game.EarnUntil(price, 120);
    game.Tap("Windmill");
    ASSERT_EQ(game.WindmillCount(), 2u) << "the second windmill, once the cars paid for it";

    auto occupied = game.Occupied();
    ASSERT_EQ(occupied.size(), 2u);
    game.Drag(*occupied[0], *occupied[1]);
    ASSERT_EQ(game.WindmillCount(), 1u) << "dragged onto its twin, the two became one";
    EXPECT_EQ(game.Find<EntityController>()->Windmills().front()->Level(), 2);

    // A player who keeps buying and merging reaches the target within a few minutes.
    const int target = game.Levels()->CurrentLevelSettings().TargetCurrency;
    const double start = game.world->GetTime().TimeAsDouble();
    auto played = [&] { return game.world->GetTime().TimeAsDouble() - start; };
    auto canBuy = [&](const char* button) {
        return game.Hud(button).GetComponent<engine::Button>()->interactable &&
               game.Levels()->Currency() >= std::stoi(game.HudText(std::string(button) + "/Cost"));
    };
    while (game.Levels()->Currency() < target && played() < 600) {
        if (canBuy("Income")) game.Tap("Income");
        if (canBuy("Windmill")) game.Tap("Windmill");
        auto points = game.Occupied();
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < points.size(); ++j)
                if (points[i]->Windmill->Level() == points[j]->Windmill->Level()) {
                    game.Drag(*points[i], *points[j]);
                    i = j = points.size();
                }
        game.Run(1);
    }
    EXPECT_GE(game.Levels()->Currency(), target);
    EXPECT_LT(played(), 300) << "level 1 took longer than five minutes of play";
    EXPECT_GT(played(), 60) << "level 1 is over in under a minute";

    game.Run(0.5);
    ASSERT_TRUE(game.Hud("Stage").ActiveSelf()) << "the stage button shows once the target is reached";
    game.Tap("Stage");
    game.Run(2);
    const engine::Transform* next = game.Find<SuccessUI>()->GetTransform().Find("Panel/Button");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetGameObject().ActiveInHierarchy()) << "the success screen shows";
    game.TapObject(next->GetGameObject());
    game.Run(1);
    EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 2");
    EXPECT_EQ(game.WindmillCount(), 0u);
}

TEST_F(WholeGameTest, WindmillsKeepChargingTheStationsWhileTheGameIsClosed) {
    {
        WholeGame game(data);
        game.Tap("Windmill");
        game.Run(2);
        ASSERT_FALSE(game.Station(0).IsReachedCapacity());
    }
    data.clock.Advance(10 * 60);
    WholeGame again(data);
    EXPECT_TRUE(again.Station(0).IsReachedCapacity()) << "ten minutes away fill the first station";
    EXPECT_GT(again.Station(1).ChargedAmount(), 0) << "and go on into the next";
}

TEST_F(WholeGameTest, AfterTheAuthoredLevelsTheGamePlaysTheRepeatLevels) {
    data.Write("prefs.json", R"({"FirstSession":0})");  // a returning player, whose saves are kept
    data.Write("level.dat", R"({"CurrentLevelIndex":5,"CurrentLevelNo":6,"LevelIndicesToRepeat":[]})");
    WholeGame game(data);
    EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 6");
    EXPECT_EQ(game.Levels()->CurrentLevelSettings().Path(), "levels/Level6.json");
    for (int level = 7; level <= 10; ++level) {
        EventManager::LevelSuccessEvent.Raise();
        game.Levels()->RestartLevel();
        game.Run(0.5);
        EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL " + std::to_string(level));
        EXPECT_EQ(game.Levels()->CurrentLevelSettings().Path().rfind("levels/Repeat", 0), 0u)
            << "level " << level << " plays " << game.Levels()->CurrentLevelSettings().Path();
        EXPECT_EQ(game.WindmillCount(), 0u);
    }
}

// The whole game in one run: a fresh folder, the boot scene and the SDK, level 1 played to
// its target by buying, merging and filling every station, the next level taken, a quit on
// level 2 and a start 40 seconds later, and play on through every authored level into the
// repeat levels. The save files are compared as whole texts.
TEST_F(WholeGameTest, APlayerStartsFreshQuitsOnLevelTwoComesBackAndPlaysOnIntoTheRepeatLevels) {
    // The manual wall clock, 2026-03-04 05:06:07 UTC; it moves only while the game is closed,
    // so every windmill's last production step is stamped with it.
    const std::string clockAtStart = "1772600767.0";
    struct Stored {
        int id;
        int level;
    };
    std::vector<Stored> windmills;
    int currency = 0, incomeCost = 0, windmillCost = 0;
    float stationZero = 0, stationOne = 0, chargeAtQuit = 0;
    {
        WholeGame game(data);
        EXPECT_EQ(game.firstScene, "Boot") << "the game starts on the boot scene";
        EXPECT_FALSE(game.sdkReadyAtStart);
        const engine::PublisherSdk& sdk = game.world->Get<engine::PublisherSdk>();
        EXPECT_TRUE(sdk.IsReady());
        EXPECT_EQ(sdk.InitializeCalls(), 1);
        EXPECT_EQ(game.world->ActiveSceneName(), "Game") << "the SDK's ready call loaded the game scene";

        const LevelSettings& first = game.Levels()->CurrentLevelSettings();
        EXPECT_EQ(first.Path(), "levels/Level1.json");
        EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 1");
        EXPECT_EQ(game.Levels()->Currency(), first.InitialCurrency);
        EXPECT_EQ(game.WindmillCount(), 0u);
        EXPECT_TRUE(game.Station(0).IsUnlocked()) << "the first station waits for charge";
        for (std::size_t i = 1; i < game.StationCount(); ++i) EXPECT_FALSE(game.Station(i).IsUnlocked()) << i;

        game.Tap("Windmill");
        ASSERT_EQ(game.WindmillCount(), 1u);
        game.EarnUntil(game.WindmillCost(), 120);
        game.Tap("Windmill");
        ASSERT_EQ(game.WindmillCount(), 2u);
        ASSERT_TRUE(game.MergeATwin());
        ASSERT_EQ(game.WindmillCount(), 1u);
        EXPECT_EQ(game.Find<EntityController>()->Windmills().front()->Level(), 2);

        const double played = game.PlayUntilTheStageButtonShows(600);
        RecordProperty("Level1Seconds", static_cast<int>(played));
        ASSERT_TRUE(game.Hud("Stage").ActiveSelf()) << "level 1 not won in ten minutes";
        EXPECT_TRUE(game.EveryStationFull());
        EXPECT_GE(game.Levels()->Currency(), first.TargetCurrency);
        game.TakeTheNextLevel();
        EXPECT_EQ(data.Read("level.dat"), R"({"CurrentLevelIndex":1,"CurrentLevelNo":2,"LevelIndicesToRepeat":[]})");
        EXPECT_EQ(data.Read("progression.dat"), save_testing::ProgressionDefaults) << "the won level's state is cleared";

        // Level 2 starts afresh: two windmills, the first income upgrade, a station and a half.
        const LevelSettings& second = game.Levels()->CurrentLevelSettings();
        ASSERT_EQ(second.Path(), "levels/Level2.json");
        EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 2");
        EXPECT_EQ(game.Levels()->Currency(), second.InitialCurrency);
        EXPECT_EQ(game.WindmillCount(), 0u);
        game.Tap("Windmill");
        game.EarnUntil(game.WindmillCost(), 180);
        game.Tap("Windmill");
        game.EarnUntil(game.Levels()->IncomeCost(), 180);
        game.Tap("Income");
        ASSERT_EQ(game.Levels()->IncomeLevel(), 1);
        ASSERT_EQ(game.WindmillCount(), 2u);
        game.Run(3);
        ASSERT_TRUE(game.Station(0).IsReachedCapacity());
        ASSERT_FALSE(game.Station(1).IsReachedCapacity()) << "the quit should find the second station filling";

        for (const auto& w : game.Find<EntityController>()->Windmills()) windmills.push_back({w->Id(), w->Level()});
        currency = game.Levels()->Currency();
        incomeCost = game.Levels()->IncomeCost();
        windmillCost = game.WindmillCost();
        stationZero = game.Station(0).ChargedAmount();
        EXPECT_EQ(stationZero, game.Station(0).ChargeCapacity());
        stationOne = game.Station(1).ChargedAmount();
        chargeAtQuit = game.ChargeOnTheStations();
    }
    EXPECT_EQ(data.Read("level.dat"), R"({"CurrentLevelIndex":1,"CurrentLevelNo":2,"LevelIndicesToRepeat":[]})");
    ASSERT_EQ(windmills.size(), 2u);
    EXPECT_EQ(data.Read("progression.dat"),
              fmt::format(R"({{"Windmills":[{{"Id":{},"Level":{},"LastGenerationTime":{}}},{{"Id":{},"Level":{},"LastGenerationTime":{}}}],)"
                          R"("Chargers":[{{"Id":0,"IsUnlocked":true,"ChargedAmount":{}}},{{"Id":1,"IsUnlocked":true,"ChargedAmount":{}}},)"
                          R"({{"Id":2,"IsUnlocked":false,"ChargedAmount":0.0}}],)"
                          R"("Currency":{},"IncomeLevel":1,"IncomeCost":{},"WindmillCost":{}}})",
                          windmills[0].id, windmills[0].level, clockAtStart, windmills[1].id, windmills[1].level, clockAtStart,
                          Charge(stationZero), Charge(stationOne), currency, incomeCost, windmillCost));

    const double away = 40;
    data.clock.Advance(away);
    WholeGame game(data);
    EXPECT_EQ(game.firstScene, "Boot");
    EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 2");
    EXPECT_EQ(game.Levels()->CurrentLevelSettings().Path(), "levels/Level2.json");
    EXPECT_EQ(game.Levels()->Currency(), currency);
    EXPECT_EQ(game.HudText("TopBar/Currency"), std::to_string(currency));
    EXPECT_EQ(game.Levels()->IncomeLevel(), 1);
    EXPECT_EQ(game.Levels()->IncomeCost(), incomeCost);
    EXPECT_EQ(game.WindmillCost(), windmillCost);
    ASSERT_EQ(game.WindmillCount(), windmills.size());
    for (std::size_t i = 0; i < windmills.size(); ++i) {
        const Windmill& back = *game.Find<EntityController>()->Windmills()[i];
        EXPECT_EQ(back.Id(), windmills[i].id) << i;
        EXPECT_EQ(back.Level(), windmills[i].level) << i;
        EXPECT_EQ(back.GetTransform().Parent()->GetGameObject().GetComponent<WindmillPoint>()->Id, windmills[i].id) << i;
    }
    EXPECT_TRUE(game.Station(0).IsReachedCapacity());
    EXPECT_TRUE(game.Station(1).IsUnlocked());
    // Every windmill made one step of charge per production interval while the game was closed.
    const WindmillSettings& mills = game.Levels()->WindmillSettings();
    const double stepsAway = std::floor(away * mills.InitialProductionSpeed) * static_cast<double>(windmills.size());
    EXPECT_NEAR(game.ChargeOnTheStations() - chargeAtQuit, stepsAway * mills.ElectricProduction,
                static_cast<double>(windmills.size()))
        << "charge at quit " << chargeAtQuit;

    // On through the authored levels, each played to its target.
    for (int level = 2; level <= 6; ++level) {
        ASSERT_EQ(game.Levels()->CurrentLevelSettings().Path(), fmt::format("levels/Level{}.json", level));
        const double played = game.PlayUntilTheStageButtonShows(900);
        RecordProperty(fmt::format("Level{}Seconds", level), static_cast<int>(played));
        ASSERT_TRUE(game.Hud("Stage").ActiveSelf()) << "level " << level << " not won in fifteen minutes";
        EXPECT_TRUE(game.EveryStationFull());
        game.TakeTheNextLevel();
        EXPECT_EQ(game.HudText("TopBar/Level"), fmt::format("LEVEL {}", level + 1));
        EXPECT_EQ(game.WindmillCount(), 0u);
    }
    // Past level 6 the repeat levels come in a shuffled pass, the number counting on.
    std::vector<int> repeatsPlayed;
    for (int level = 7; level <= 8; ++level) {
        const std::string path = game.Levels()->CurrentLevelSettings().Path();
        ASSERT_EQ(path.rfind("levels/Repeat", 0), 0u) << "level " << level << " plays " << path;
        const int index = path.at(std::string("levels/Repeat").size()) - '1';
        repeatsPlayed.push_back(index);
        std::vector<std::int32_t> rest = game.LevelSave().LevelIndicesToRepeat();
        EXPECT_EQ(data.Read("level.dat"),
                  fmt::format(R"({{"CurrentLevelIndex":{},"CurrentLevelNo":{},"LevelIndicesToRepeat":[{}]}})", index, level,
                              fmt::join(rest, ",")));
        rest.push_back(index);
        for (int earlier : repeatsPlayed) rest.push_back(earlier);
        std::sort(rest.begin(), rest.end());
        rest.erase(std::unique(rest.begin(), rest.end()), rest.end());
        EXPECT_EQ(rest, (std::vector<std::int32_t>{0, 1, 2})) << "one pass holds every repeat level once";
        EXPECT_EQ(game.Levels()->Currency(), game.Levels()->CurrentLevelSettings().InitialCurrency);
        const double played = game.PlayUntilTheStageButtonShows(900);
        RecordProperty(fmt::format("Level{}Seconds", level), static_cast<int>(played));
        ASSERT_TRUE(game.Hud("Stage").ActiveSelf()) << "level " << level << " not won in fifteen minutes";
        game.TakeTheNextLevel();
    }
    EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 9");
    EXPECT_NE(repeatsPlayed[0], repeatsPlayed[1]) << "a pass plays each repeat level once";
}

// The worst states a player can leave a level in, started from their save files: no money
// and no upgrade to buy, with one windmill or a full board whose twins are all at the last
// level. Waiting alone fills every station and earns the target.
TEST_F(WholeGameTest, FromItsWorstStatesALevelIsStillWonByWaiting) {
    struct Case {
        const char* name;
        int levelIndex;
        std::vector<int> windmillLevels;  // on points 0, 1, ...
        int incomeLevel;
    };
    const Case cases[] = {
        {"OneWindmillOnTheLastLevel", 5, {1}, 0},
        {"AFullBoardWithNothingToMerge", 2, {6, 6, 6, 6, 6, 6, 6, 5, 4, 3, 2, 1}, 2},
        {"AFullSmallBoardWithNothingToMerge", 1, {6, 6, 6, 6, 5, 4, 3, 2, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save_testing::SaveFolder folder;
        StandAtLevel(folder, c.levelIndex);
        std::vector<std::string> windmills;
        for (std::size_t i = 0; i < c.windmillLevels.size(); ++i)
            windmills.push_back(fmt::format(R"({{"Id":{},"Level":{},"LastGenerationTime":1772600767.0}})", i, c.windmillLevels[i]));
        folder.Write("progression.dat", fmt::format(R"({{"Windmills":[{}],"Chargers":[{{"Id":0,"IsUnlocked":true,"ChargedAmount":0.0}}],)"
                                                    R"("Currency":0,"IncomeLevel":{},)"
                                                    R"("IncomeCost":1000000,"WindmillCost":1000000}})",
                                                    fmt::join(windmills, ","), c.incomeLevel));
        WholeGame game(folder);
        ASSERT_EQ(game.WindmillCount(), c.windmillLevels.size());
        EXPECT_EQ(game.Levels()->Currency(), 0);
        const int target = game.Levels()->CurrentLevelSettings().TargetCurrency;
        double waited = 0;
        while (!game.Hud("Stage").ActiveSelf() && waited < 3600) {
            game.Run(5);
            waited += 5;
        }
        RecordProperty(std::string(c.name) + "Seconds", static_cast<int>(waited));
        EXPECT_TRUE(game.EveryStationFull());
        EXPECT_GE(game.Levels()->Currency(), target) << "after " << waited << " s";
    }
}

// Stored station records that stop short of the station being filled (a save from before
// the level gained a station): the restored windmills charge the next one without a touch.
TEST_F(WholeGameTest, WindmillsRestoredWithoutARecordOfTheNextStationChargeIt) {
    data.Write("prefs.json", R"({"FirstSession":0})");
    data.Write("level.dat", R"({"CurrentLevelIndex":0,"CurrentLevelNo":1,"LevelIndicesToRepeat":[]})");
    data.Write("progression.dat", R"({"Windmills":[{"Id":0,"Level":1,"LastGenerationTime":1772600767.0}],)"
                                  R"("Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":25.0}],)"
                                  R"("Currency":5,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1})");
    WholeGame game(data);
    ASSERT_TRUE(game.Station(0).IsReachedCapacity());
    EXPECT_TRUE(game.Station(1).IsUnlocked());
    game.Run(10);
    EXPECT_GT(game.Station(1).ChargedAmount(), 0) << "the windmill stood idle";
}

// The tutorial overlay shows on every level, over the HUD: its hint must fit its panel and
// cover none of the HUD's controls and texts, on wide and tall screens alike.
TEST_F(WholeGameTest, TheTutorialHintFitsItsPanelAndCoversNothingOfTheHud) {
    TextBoxes text;
    auto textBox = [&](const engine::UiDrawItem& item) { return text.Of(item); };
    const glm::ivec2 screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {800, 900}, {720, 1280}};
    for (int levelIndex : {0, 2}) {
        save_testing::SaveFolder folder;
        StandAtLevel(folder, levelIndex);
        WholeGame game(folder);
        const engine::Transform& overlay = game.Find<TutorailUI>()->GetTransform();
        for (glm::ivec2 screen : screens) {
            SCOPED_TRACE(fmt::format("level {} on {}x{}", levelIndex + 1, screen.x, screen.y));
            game.screen = screen;
            game.Run(2);
            std::vector<engine::Rect> hintPanels, hintTexts, hud;
            for (const engine::UiDrawItem& item : game.world->Get<engine::UiSystem>().DrawList()) {
                const engine::Transform& at = item.graphic ? item.graphic->GetTransform() : item.label->GetTransform();
                const engine::Rect box = item.graphic ? item.screenRect : textBox(item);
                if (at.IsChildOf(overlay))
                    (item.graphic ? hintPanels : hintTexts).push_back(box);
                else
                    hud.push_back(box);
            }
            ASSERT_EQ(hintPanels.size(), 1u) << "the overlay shows its hint while the level is played";
            ASSERT_FALSE(hintTexts.empty());
            EXPECT_TRUE(inside(hintPanels[0], {{0, 0}, glm::vec2(screen)})) << "the hint is on the screen";
            for (const engine::Rect& words : hintTexts)
                EXPECT_TRUE(inside(words, hintPanels[0])) << "the hint's text runs out of its panel";
            for (const engine::Rect& hint : hintPanels)
                for (const engine::Rect& other : hud)
                    EXPECT_FALSE(overlap(hint, other)) << "the hint covers HUD item at " << other.min.x << "," << other.min.y;
        }
    }
}

TEST_F(WholeGameTest, EveryScreenShapeKeepsTheHudOnTheScreenApartAndTheBoardAndStationsInView) {
    // Phone portrait, a near-square window, the landscape the game was framed for, and wider.
    const glm::ivec2 screens[] = {{720, 1280}, {1080, 2400}, {800, 900}, {1280, 720}, {1920, 1080}, {2560, 1080}};
    TextBoxes text;
    for (int levelIndex : {0, 2}) {
        save_testing::SaveFolder folder;
        StandAtLevel(folder, levelIndex);
        WholeGame game(folder);
        // As on a finished level: the next-stage button shows beside the other two. (Nothing
        // here earns, so the HUD has no cause to hide it again.)
        game.Hud("Stage").SetActive(true);
        const engine::Transform& hud = game.Find<IngameUI>()->GetTransform();
        const engine::Transform& tip = game.Find<TutorailUI>()->GetTransform();
        const std::string buttons[] = {"Windmill", "Income", "Stage"};
        for (glm::ivec2 screen : screens) {
            SCOPED_TRACE(fmt::format("level {} on {}x{}", levelIndex + 1, screen.x, screen.y));
            game.screen = screen;
            game.Run(2);
            const glm::vec2 size(screen);
            const engine::Rect whole{{0, 0}, size};
            auto rectOf = [&](const engine::Transform& root, const std::string& path) {
                const engine::Transform* found = root.Find(path);
                if (!found) throw std::out_of_range("no UI object " + path);
                return found->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect(size);
            };
            // The HUD's own pieces, each of which must keep clear of all the others. A
            // button's "TAP HERE" is laid out whether it shows or not: it may show any time.
            std::vector<std::pair<std::string, engine::Rect>> pieces{{"TopBar", rectOf(hud, "Panel/TopBar")},
                                                                     {"Hint", rectOf(tip, "Panel/Hint")}};
            for (const std::string& button : buttons) {
                ASSERT_TRUE(game.Hud(button).ActiveInHierarchy()) << button;
                pieces.emplace_back(button, rectOf(hud, "Panel/" + button));
                pieces.emplace_back(button + "/Tutorial", rectOf(hud, "Panel/" + button + "/Tutorial"));
            }
            pieces.emplace_back("Debug", rectOf(*hud.Parent(), "Debug"));  // the canvas's timer
            for (size_t i = 0; i < pieces.size(); ++i) {
                EXPECT_TRUE(inside(pieces[i].second, whole)) << pieces[i].first << " runs off the screen";
                for (size_t j = i + 1; j < pieces.size(); ++j)
                    EXPECT_FALSE(overlap(pieces[i].second, pieces[j].second)) << pieces[i].first << " covers " << pieces[j].first;
            }
            // The result screens' title and button, laid out while hidden as when they show.
            for (const engine::Transform* result : {&game.Find<SuccessUI>()->GetTransform(), &game.Find<FailUI>()->GetTransform()}) {
                const std::string name = result->GetGameObject().Name();
                const engine::Rect title = rectOf(*result, "Panel/Title"), button = rectOf(*result, "Panel/Button");
                EXPECT_TRUE(inside(title, whole)) << name << "'s title runs off the screen";
                EXPECT_TRUE(inside(button, whole)) << name << "'s button runs off the screen";
                EXPECT_FALSE(overlap(title, button)) << name << "'s title covers its button";
            }
            // A button's words stay inside the button.
            for (const engine::UiDrawItem& item : game.world->Get<engine::UiSystem>().DrawList())
                for (const std::string& button : buttons)
                    if (item.label && item.label->GetTransform().IsChildOf(game.Hud(button).GetTransform()) &&
                        !item.label->GetTransform().IsChildOf(game.Hud(button + "/Tutorial").GetTransform())) {
                        EXPECT_TRUE(inside(text.Of(item), rectOf(hud, "Panel/" + button)))
                            << "'" << item.label->text << "' runs out of " << button;
                    }

            // The board's corners and every station project inside the view, below the top bar;
            // the far station's marker may rise behind the bar, as it does on 16:9.
            const engine::Camera& camera = *engine::Camera::Main(*game.world);
            // A margin at the sides, so nothing is cut by the window's edge.
            const float margin = 0.04f * size.x;
            const engine::Rect belowBar{{margin, 0}, {size.x - margin, pieces.front().second.min.y}};
            const engine::Rect sides{{margin, 0}, {size.x - margin, size.y}};
            auto inView = [&](const glm::vec3& world, const std::string& what, const engine::Rect& view) {
                const glm::vec3 at = camera.WorldToScreenPoint(world);
                EXPECT_GT(at.z, camera.nearClipPlane) << what << " is behind the camera";
                EXPECT_TRUE(at.x >= view.min.x && at.x <= view.max.x && at.y >= view.min.y && at.y <= view.max.y)
                    << what << " is at " << at.x << "," << at.y << ", out of view";
            };
            const engine::Transform* board = game.Levels()->LevelFacade()->GetTransform().Find("Board");
            ASSERT_NE(board, nullptr);
            // The board is a model: its corners are where its triangles reach.
            const auto* boardMesh = board->GetGameObject().GetComponent<engine::MeshFilter>();
            ASSERT_TRUE(boardMesh && boardMesh->mesh);
            glm::vec3 low(1e9f), high(-1e9f);
            for (const engine::MeshVertex& v : engine::MeshGeometry::Build(*boardMesh->mesh).vertices) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
            }
            ASSERT_GT(high.x - low.x, 9.0f) << "the board spans its points";
            for (float x : {low.x, high.x})
                for (float z : {low.z, high.z})
                    inView(board->TransformPoint(glm::vec3(x, high.y, z)), "a board corner", belowBar);
            const auto stations = game.world->FindObjectsOfType<Charger>();
            ASSERT_FALSE(stations.empty());
            // A station's body either side of its foot, its percentage and the marker over it.
            for (const Charger* station : stations) {
                const engine::Transform& at = station->GetTransform();
                const std::string name = station->GetGameObject().Name();
                for (float side : {-1.0f, 1.0f}) inView(at.Position() + glm::vec3(side, 0, 0), name + "'s body", belowBar);
                for (const char* above : {"Label", "NextMarker"}) {
                    const engine::Transform* part = at.Find(above);
                    ASSERT_NE(part, nullptr) << name << "/" << above;
                    inView(part->Position(), name + "/" + above, sides);
                }
            }
        }
    }
}

}  // namespace
