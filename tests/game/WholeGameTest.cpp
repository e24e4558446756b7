// The whole game as a player meets it: the embedded default content, the boot scene, the
// publisher SDK's ready call, the game scene, and touches on the real HUD buttons, on a
// fresh data folder and a manual wall clock. A second start on the same folder picks the
// game up where the first one quit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ContentSelection.h"
#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/charging/Charger.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/screens/IngameUI.h"
#include "game/screens/SuccessUI.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"
#include "game/windmills/EntityController.h"
#include "platform/input/RawTouch.h"
#include "platform/render/WorldRenderer.h"
#include "tests/game/persistence/SaveFolder.h"

namespace {

constexpr double Frame = 1.0 / 32;
constexpr glm::ivec2 Screen{1280, 720};

class WholeGame {
public:
    explicit WholeGame(const save_testing::SaveFolder& data) : content(app::LoadPlayContent(std::nullopt)) {
        world = app::MakePlayWorld(*content, engine::WorldOptions{7, data.temp.Path(), &data.clock});
        app::ConnectFingersToUi(*world);
        for (int frame = 0; frame < 200 && !Levels(); ++frame) Tick();
        if (!Levels() || !Levels()->LevelFacade()) throw std::runtime_error("the game scene never prepared a level");
        Tick();  // the HUD shows the prepared level
    }
    ~WholeGame() {
        world->Quit();
        world.reset();
    }

    void Tick() {
        platform::WorldRenderer::SetScreenSize(*world, Screen);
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

    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<engine::World> world;
};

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

}  // namespace
