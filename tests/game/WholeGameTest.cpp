// The whole game as a player meets it: the embedded default content, the boot scene, the
// publisher SDK's ready call, the game scene, and touches on the real HUD buttons, on a
// fresh data folder and a manual wall clock. A second start on the same folder picks the
// game up where the first one quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ContentSelection.h"
#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/core/World.h"
#include "engine/effects/Rotator.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGeometry.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/charging/Car.h"
#include "game/charging/CarStartPoint.h"
#include "game/charging/Charger.h"
#include "game/feedback/DebugController.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/frame/PurchaseRefusedEvent.h"
#include "game/levels/IncomeSettings.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/levels/OfflineSettings.h"
#include "game/levels/WindmillSettings.h"
#include "game/persistence/DataManager.h"
#include "game/screens/BuyButton.h"
#include "game/screens/FailUI.h"
#include "game/screens/GoalStripUI.h"
#include "game/screens/IngameUI.h"
#include "game/screens/NewWindmillBanner.h"
#include "game/screens/ScreenFader.h"
#include "game/screens/SettingsUI.h"
#include "game/screens/SuccessUI.h"
#include "game/screens/TutorailUI.h"
#include "game/screens/WelcomeBackUI.h"
#include "game/util/Consts.h"
#include "game/util/Extension.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"
#include "game/windmills/WindmillPoint.h"
#include "platform/input/RawTouch.h"
#include "platform/text/FontCache.h"
#include "platform/text/GlyphQuadBuilder.h"
#include "support/game/PlayerFingers.h"
#include "support/game/SaveFolder.h"

using namespace game;

namespace {

constexpr double Frame = 1.0 / 32;
constexpr glm::ivec2 Screen{1280, 720};
// Phone portrait, a near-square window, the landscape the game was framed for, and wider.
constexpr glm::ivec2 EveryShape[] = {{720, 1280}, {1080, 2400}, {800, 900}, {1280, 720}, {1920, 1080}, {2560, 1080}};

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
        engine::Screen::SetSize(*world, screen);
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
    void TapObject(const engine::GameObject& target) { testing_support::TapControl(*this, target); }

    // A finger picks the windmill on one point up (held past the hold time), drags it onto
    // another point and lifts there.
    void Drag(const WindmillPoint& from, const WindmillPoint& to) { testing_support::DragWindmill(*this, from, to); }
    std::vector<WindmillPoint*> Occupied() const { return testing_support::OccupiedPoints(*Levels()); }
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
                if (points[i]->Windmill->Level() == points[j]->Windmill->Level() &&
                    points[i]->Windmill->Level() < maxLevel) {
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
        if (!next || !next->GetGameObject().ActiveInHierarchy())
            throw std::logic_error("the success screen does not show");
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
        const glm::vec2 measured =
            _text.Measure(item.label->text, {.size = size, .weight = platform::FontWeight::Bold});
        const glm::vec2 anchor = item.screenRect.min + pivot * item.screenRect.Size();
        return engine::Rect{anchor - pivot * measured, anchor - pivot * measured + measured};
    }
    // A world label's box on the screen, sized as the renderer sizes it (its world size at
    // its anchor's depth); none when its anchor is behind the camera.
    std::optional<engine::Rect> Of(const engine::TextLabel& label, const engine::Camera& camera, glm::vec2 screen) {
        const glm::vec3 at = camera.WorldToScreenPoint(label.GetTransform().Position());
        if (at.z <= camera.nearClipPlane) return std::nullopt;
        const float tanHalf = std::tan(glm::radians(camera.VerticalFieldOfView()) / 2);
        const int size = std::max(1, static_cast<int>(std::lround(label.size * screen.y / (2 * at.z * tanHalf))));
        const glm::vec2 measured = _text.Measure(label.Text(), {.size = size, .weight = platform::FontWeight::Bold});
        const glm::vec2 pivot = engine::TextLabel::AlignmentPivot(label.alignment);
        const glm::vec2 min = glm::vec2(at) - pivot * measured;
        return engine::Rect{min, min + measured};
    }

private:
    platform::FontCache _fonts;
    platform::GlyphQuadBuilder _text{_fonts};
};

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

class WholeGameTest : public testing::Test {
protected:
    save_testing::SaveFolder data;
};

TEST_F(WholeGameTest, TheDefaultContentPassesItsOwnChecks) {
    RegisterGameTypes();
    auto problems = engine::AssetDatabase::Check(*app::OpenContent(std::nullopt));
    EXPECT_TRUE(problems.empty()) << problems.size()
                                  << " problems, the first: " << (problems.empty() ? "" : problems.front().message);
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
    EXPECT_LT(played(), 360) << "level 1 took longer than six minutes of play";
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

// Mended: the pulse kept every axis at the current scale, so the merge hint stood still.
TEST_F(WholeGameTest, TheMergeHintPulsesWhileItShows) {
    WholeGame game(data);
    game.Tap("Windmill");
    game.EarnUntil(game.WindmillCost(), 120);
    game.Tap("Windmill");
    ASSERT_EQ(game.WindmillCount(), 2u);
    engine::GameObject* tutorial = game.Levels()->LevelFacade()->MergeTutorial.Get();
    ASSERT_TRUE(tutorial && tutorial->ActiveInHierarchy()) << "the second windmill on level 1 shows the merge hint";
    const engine::Transform& hint = *tutorial->GetTransform().Find("Hint");
    float least = 10, most = 0;
    for (double t = 0; t < 1.2; t += Frame) {
        game.Tick();
        least = std::min(least, hint.LocalScale().x);
        most = std::max(most, hint.LocalScale().x);
    }
    EXPECT_NEAR(least, 1.0f, 0.02f);
    EXPECT_NEAR(most, 1.15f, 0.02f) << "up by 15 % and back";
}

// Mended: the rotors spun about Z while Init turned them about X, so the random turn tilted
// every rotor. Each rotor's spin axis must point along the wind, the windmill's Z.
TEST_F(WholeGameTest, EveryWindmillsRotorsFaceTheWindAfterInit) {
    WholeGame game(data);
    EntityController& entities = *game.Find<EntityController>();
    for (std::size_t i = 0; i < game.Levels()->LevelFacade()->WindmillPoints.size(); ++i)
        entities.SpawnWindmill(nullptr);
    ASSERT_GE(entities.Windmills().size(), 4u);
    const auto check = [&](const char* when) {
        for (const engine::Ref<Windmill>& windmill : entities.Windmills()) {
            const glm::vec3 wind = windmill->GetTransform().Forward();
            for (int level = 1; level <= 6; ++level) {
                const engine::Transform* rotor = windmill->GetTransform().Find(fmt::format("Visual/L{}/Rotor", level));
                ASSERT_NE(rotor, nullptr);
                const engine::Rotator* spin = rotor->GetGameObject().GetComponent<engine::Rotator>();
                ASSERT_NE(spin, nullptr);
                const glm::vec3 axis = rotor->Rotation() * glm::normalize(spin->rotationRate);
                EXPECT_GT(std::abs(glm::dot(axis, wind)), 0.999f)
                    << when << ": " << windmill->GetGameObject().Name() << " L" << level;
            }
        }
    };
    check("after Init");
    game.Run(1.0);
    check("spinning");
}

// Mended: the start areas had no body, so they never counted a car and cars re-entered on
// top of each other. Watched from outside: at every reset, no other car is in the area.
TEST_F(WholeGameTest, NoCarEverResetsIntoAnOccupiedStartArea) {
    WholeGame game(data);
    game.Tap("Windmill");  // a full first station: cars park, and the ones behind bunch up
    struct Watched {
        Car* car;
        const engine::Transform* zone;
        float lastZ;
    };
    std::vector<Watched> cars;
    for (Car* car : game.world->FindObjectsOfType<Car>()) {
        const engine::Transform* start = car->GetTransform().Parent();
        ASSERT_TRUE(start && start->GetGameObject().GetComponent<CarStartPoint>());
        cars.push_back({car, start->Find("Trigger/Zone"), car->GetTransform().LocalPosition().z});
        ASSERT_NE(cars.back().zone, nullptr);
    }
    ASSERT_GE(cars.size(), 2u);
    // World boxes, side-on: the cars drive along z on one lane.
    const auto box = [](const engine::Transform& t) {
        const auto* collider = t.GetGameObject().GetComponent<engine::BoxCollider>();
        const glm::vec3 centre = t.Position() + collider->Center() * t.LossyScale();
        const glm::vec3 half = collider->Size() * t.LossyScale() / 2.0f;
        return std::pair{centre - half, centre + half};
    };
    const auto overlap = [](const std::pair<glm::vec3, glm::vec3>& a, const std::pair<glm::vec3, glm::vec3>& b) {
        return a.first.x < b.second.x && b.first.x < a.second.x && a.first.z < b.second.z && b.first.z < a.second.z;
    };
    int resets = 0, intoOccupied = 0;
    for (double t = 0; t < 150; t += Frame) {
        game.Tick();
        for (Watched& w : cars) {
            const float z = w.car->GetTransform().LocalPosition().z;
            const bool reset = z < w.lastZ - 1;
            w.lastZ = z;
            if (!reset) continue;
            ++resets;
            const auto area = box(*w.zone);
            for (const Watched& other : cars)
                if (other.car != w.car && overlap(area, box(other.car->GetTransform()))) {
                    ++intoOccupied;
                    ADD_FAILURE() << w.car->GetGameObject().Name() << " reset at " << game.Now() << " s with "
                                  << other.car->GetGameObject().Name() << " in its start area";
                }
        }
    }
    EXPECT_GE(resets, 10) << "the cars lapped";
    EXPECT_EQ(intoOccupied, 0) << "of " << resets << " resets";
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
        EXPECT_EQ(data.Read("progression.dat"), save_testing::ProgressionDefaults)
            << "the won level's state is cleared";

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
              fmt::format(
                  R"({{"Windmills":[{{"Id":{},"Level":{},"LastGenerationTime":{}}},)"
                  R"({{"Id":{},"Level":{},"LastGenerationTime":{}}}],)"
                  R"("Chargers":[{{"Id":0,"IsUnlocked":true,"ChargedAmount":{}}},)"
                  R"({{"Id":1,"IsUnlocked":true,"ChargedAmount":{}}},)"
                  R"({{"Id":2,"IsUnlocked":false,"ChargedAmount":0.0}}],)"
                  R"("Currency":{},"IncomeLevel":1,"IncomeCost":{},"WindmillCost":{},"SavedAt":{},"OfflinePayout":0}})",
                  windmills[0].id, windmills[0].level, clockAtStart, windmills[1].id, windmills[1].level, clockAtStart,
                  Charge(stationZero), Charge(stationOne), currency, incomeCost, windmillCost, clockAtStart));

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
        EXPECT_EQ(back.GetTransform().Parent()->GetGameObject().GetComponent<WindmillPoint>()->Id, windmills[i].id)
            << i;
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
                  fmt::format(R"({{"CurrentLevelIndex":{},"CurrentLevelNo":{},"LevelIndicesToRepeat":[{}]}})", index,
                              level, fmt::join(rest, ",")));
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
            windmills.push_back(
                fmt::format(R"({{"Id":{},"Level":{},"LastGenerationTime":1772600767.0}})", i, c.windmillLevels[i]));
        folder.Write("progression.dat",
                     fmt::format(R"({{"Windmills":[{}],"Chargers":[{{"Id":0,"IsUnlocked":true,"ChargedAmount":0.0}}],)"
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

// The tutorial overlay shows on the first levels, over the HUD: its hint must fit its panel
// and cover none of the HUD's controls and texts, on wide and tall screens alike.
TEST_F(WholeGameTest, TheTutorialHintFitsItsPanelAndCoversNothingOfTheHud) {
    TextBoxes text;
    auto textBox = [&](const engine::UiDrawItem& item) { return text.Of(item); };
    const glm::ivec2 screens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {800, 900}, {720, 1280}};
    for (int levelIndex : {0, 1}) {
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
                    EXPECT_FALSE(overlap(hint, other))
                        << "the hint covers HUD item at " << other.min.x << "," << other.min.y;
        }
    }
}

TEST_F(WholeGameTest, EveryScreenShapeKeepsTheHudOnTheScreenApartAndTheBoardAndStationsInView) {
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
        for (glm::ivec2 screen : EveryShape) {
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
                    EXPECT_FALSE(overlap(pieces[i].second, pieces[j].second))
                        << pieces[i].first << " covers " << pieces[j].first;
            }
            // The result screens' title and button, laid out while hidden as when they show.
            for (const engine::Transform* result :
                 {&game.Find<SuccessUI>()->GetTransform(), &game.Find<FailUI>()->GetTransform()}) {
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
            float boardBottom = size.y, boardTop = 0;
            for (float x : {low.x, high.x})
                for (float z : {low.z, high.z}) {
                    const glm::vec3 corner = board->TransformPoint(glm::vec3(x, high.y, z));
                    inView(corner, "a board corner", belowBar);
                    boardBottom = std::min(boardBottom, camera.WorldToScreenPoint(corner).y);
                    boardTop = std::max(boardTop, camera.WorldToScreenPoint(corner).y);
                }
            // The board fills its share of the screen. Seen across its long side as on a wide
            // window, a phone's board was a strip of a tenth of the height (0.11 on 1080x2400,
            // 0.13 on 720x1280) in a large empty field; turned to look along it, it takes 0.23
            // to 0.37, more than 16:9 gives it (0.22), and the other shapes keep theirs.
            const float boardShare = (boardTop - boardBottom) / size.y;
            const bool phone = size.x / size.y < 0.7f;
            RecordProperty(fmt::format("Level{}BoardShare{}x{}", levelIndex + 1, screen.x, screen.y),
                           static_cast<int>(boardShare * 100));
            EXPECT_GE(boardShare, phone ? 0.2f : 0.15f) << "the board is a strip of the screen";
            // The horizon straight ahead is on the screen, on a phone with a band of sky above it.
            const glm::vec3 ahead = camera.GetTransform().Forward();
            const glm::vec3 horizon =
                camera.GetTransform().Position() + glm::normalize(glm::vec3(ahead.x, 0, ahead.z)) * 200.0f;
            EXPECT_LT(camera.WorldToScreenPoint(horizon).y, (phone ? 0.95f : 1.0f) * size.y) << "no sky shows";
            const auto stations = game.world->FindObjectsOfType<Charger>();
            ASSERT_FALSE(stations.empty());
            // A station's body either side of its foot, its percentage and the marker over it.
            for (const Charger* station : stations) {
                const engine::Transform& at = station->GetTransform();
                const std::string name = station->GetGameObject().Name();
                for (float side : {-1.0f, 1.0f})
                    inView(at.Position() + glm::vec3(side, 0, 0), name + "'s body", belowBar);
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

// --- the player's experience: welcome back, the goal, buttons that tell, the tally, settings ---

namespace {

const engine::GameObject& Panel(const BaseUI& screen) { return screen.ParentPanel()->GetGameObject(); }
bool Shown(const BaseUI* screen) { return screen && Panel(*screen).ActiveInHierarchy(); }

// What a kill leaves: the data folder's files as they are at this moment.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::filesystem::path& folder) : _folder(folder) {
        std::filesystem::copy(folder, _copy.Path(), std::filesystem::copy_options::recursive);
    }
    void Restore() const {
        for (const auto& entry : std::filesystem::directory_iterator(_folder))
            std::filesystem::remove_all(entry.path());
        std::filesystem::copy(_copy.Path(), _folder, std::filesystem::copy_options::recursive);
    }

private:
    std::filesystem::path _folder;
    testing_support::TempFolder _copy;
};

std::string LabelText(const engine::GameObject& root, const std::string& path) {
    const engine::Transform* found = root.GetTransform().Find(path);
    if (!found) throw std::out_of_range("no object " + path + " under " + root.Name());
    return found->GetGameObject().GetComponent<engine::TextLabel>()->Text();
}

// One windmill bought, two seconds played, then the game closes with the first station short.
void BuyOneWindmillAndQuit(const save_testing::SaveFolder& data) {
    WholeGame game(data);
    game.Tap("Windmill");
    game.Run(2);
    ASSERT_FALSE(game.Station(0).IsReachedCapacity());
}

std::vector<ChargerSaveData> SavedStations(WholeGame& game) {
    return game.Find<DataManager>()->ProgressionSaveManager().Chargers();
}

// progression.dat as it is on disk.
nlohmann::json SavedProgression(const save_testing::SaveFolder& data) {
    return nlohmann::json::parse(data.Read(Consts::FileNames::PROGRESSIONDATA));
}

}  // namespace

TEST_F(WholeGameTest, EightHoursAwayTheWelcomeBackPanelTellsWhatTheStationsGainedAndItsPayIsTakenOnceEvenAfterAKill) {
    BuyOneWindmillAndQuit(data);
    std::vector<float> left;
    const nlohmann::json saved = SavedProgression(data);
    for (const auto& station : saved["Chargers"]) left.push_back(station["ChargedAmount"].get<float>());
    constexpr double away = 8 * 3600;
    data.clock.Advance(away);
    int currency = 0, payout = 0;
    std::optional<FolderSnapshot> killedHere;
    {
        WholeGame game(data);
        auto* panel = game.Find<WelcomeBackUI>();
        ASSERT_TRUE(Shown(panel)) << "eight hours away greet the player";
        const WelcomeBackReport& report = game.Levels()->WelcomeBack();
        EXPECT_DOUBLE_EQ(report.awaySeconds, away);

        // The stations' numbers are the catch-up's: from the saved charge to the charge now saved.
        const std::vector<ChargerSaveData> now = SavedStations(game);
        ASSERT_EQ(report.stations.size(), game.StationCount());
        for (std::size_t i = 0; i < report.stations.size(); ++i) {
            const float before = i < left.size() ? left[i] : 0.0f;
            EXPECT_FLOAT_EQ(report.stations[i].before, before) << "station " << i;
            EXPECT_FLOAT_EQ(report.stations[i].after, now.at(i).ChargedAmount) << "station " << i;
            EXPECT_FLOAT_EQ(report.stations[i].capacity, game.Station(i).ChargeCapacity());
        }
        EXPECT_TRUE(report.stations[0].FilledWhileAway());

        // The pay rule, worked out here from the level's numbers: one level-1 windmill fills
        // the stations in turn; each full one pays its share from the moment it filled, for
        // at most the capped hours.
        const LevelSettings& level = game.Levels()->CurrentLevelSettings();
        const OfflineSettings& offline = *level.OfflineSettings;
        const CarSettings& cars = game.Levels()->CarSettings();
        const double perSecond = game.Levels()->WindmillSettings().InitialProductionSpeed;
        const double paidSeconds = std::min(away, offline.CapHours * 3600.0);
        const double perStation =
            offline.RateFraction * game.Levels()->GetChargeIncome() / (cars.CarEnterDuration + cars.CarChargeDuration);
        double room = 0, expected = 0;
        for (std::size_t i = 0; i < report.stations.size(); ++i) {
            room += report.stations[i].capacity - report.stations[i].before;
            expected += std::max(0.0, paidSeconds - room / perSecond) * perStation;
        }
        payout = static_cast<int>(expected);
        ASSERT_GT(payout, 0);
        EXPECT_NEAR(report.payout, payout, 1);
        payout = report.payout;
        game.Run(2);  // counted up
        EXPECT_EQ(LabelText(Panel(*panel), "Card/Payout/Amount"), "+" + Extension::FormatNumberText(payout));
        EXPECT_EQ(LabelText(Panel(*panel), "Card/Away"), "AWAY FOR 8 H 0 MIN");
        EXPECT_EQ(LabelText(Panel(*panel), "Card/Station0"),
                  WelcomeBackUI::StationLine(1, report.stations[0], report.stations[0].Gain()));

        currency = game.Levels()->Currency();
        EXPECT_EQ(game.Find<DataManager>()->ProgressionSaveManager().OfflinePayout(), payout)
            << "saved before it shows";
        killedHere.emplace(data.temp.Path());
        game.TapObject(panel->GetTransform().Find("Panel/Card/Continue")->GetGameObject());
        EXPECT_FALSE(Shown(panel));
        EXPECT_EQ(game.Levels()->Currency(), currency + payout);
    }
    // Killed while the panel showed: the pay is still waiting, and paid once.
    killedHere->Restore();
    {
        WholeGame game(data);
        auto* panel = game.Find<WelcomeBackUI>();
        ASSERT_TRUE(Shown(panel)) << "the pay not taken is offered again";
        EXPECT_EQ(game.Levels()->WelcomeBack().payout, payout);
        EXPECT_EQ(game.Levels()->Currency(), currency);
        game.TapObject(panel->GetTransform().Find("Panel/Card/Continue")->GetGameObject());
        EXPECT_EQ(game.Levels()->Currency(), currency + payout);
        currency = game.Levels()->Currency();
    }
    data.clock.Advance(30);
    WholeGame again(data);
    EXPECT_FALSE(Shown(again.Find<WelcomeBackUI>()));
    EXPECT_EQ(again.Levels()->Currency(), currency) << "taken once";
}

TEST_F(WholeGameTest, NoWelcomeBackAfterThirtySecondsOrAClockMovedBack) {
    for (double moved : {30.0, -8 * 3600.0}) {
        SCOPED_TRACE(moved);
        save_testing::SaveFolder folder;
        BuyOneWindmillAndQuit(folder);
        const int currency = SavedProgression(folder)["Currency"].get<int>();
        folder.clock.Advance(moved);
        WholeGame game(folder);
        EXPECT_FALSE(Shown(game.Find<WelcomeBackUI>()));
        EXPECT_EQ(game.Levels()->OfflinePayout(), 0);
        EXPECT_EQ(game.Levels()->Currency(), currency);
    }
}

TEST_F(WholeGameTest, AResumeAfterHoursAwayCreditsTheStationsAsAStartDoes) {
    constexpr double away = 8 * 3600;
    save_testing::SaveFolder restarted;
    BuyOneWindmillAndQuit(restarted);
    restarted.clock.Advance(away);
    WholeGame started(restarted);

    WholeGame game(data);
    game.Tap("Windmill");
    game.Run(2);
    game.world->SetApplicationPaused(true);
    data.clock.Advance(away);
    game.world->SetApplicationPaused(false);
    for (std::size_t i = 0; i < game.StationCount(); ++i)
        EXPECT_FLOAT_EQ(game.Station(i).ChargedAmount(), started.Station(i).ChargedAmount()) << "station " << i;
    EXPECT_TRUE(Shown(game.Find<WelcomeBackUI>()));
    EXPECT_EQ(game.Levels()->WelcomeBack().payout, started.Levels()->WelcomeBack().payout);
    EXPECT_DOUBLE_EQ(game.Levels()->WelcomeBack().awaySeconds, away);

    // A second pause and resume with no time between credits nothing again.
    const float charged = game.ChargeOnTheStations();
    game.world->SetApplicationPaused(true);
    game.world->SetApplicationPaused(false);
    EXPECT_FLOAT_EQ(game.ChargeOnTheStations(), charged);
}

// A windmill's catch-up uses up the time it credits: a pause and resume (or a save and a
// start) that follow at once find nothing left to credit.
TEST_F(WholeGameTest, TimeAwayIsCreditedOnceThoughAPauseAndResumeComeAgain) {
    WholeGame game(data);
    game.Tap("Windmill");
    game.Run(2);
    const float before = game.ChargeOnTheStations();
    game.world->SetApplicationPaused(true);
    data.clock.Advance(100);
    game.world->SetApplicationPaused(false);
    const float credited = game.ChargeOnTheStations();
    EXPECT_NEAR(credited - before, 100 * game.Levels()->WindmillSettings().InitialProductionSpeed, 2)
        << "a level-1 windmill's 100 s";
    game.world->SetApplicationPaused(true);
    game.world->SetApplicationPaused(false);
    EXPECT_FLOAT_EQ(game.ChargeOnTheStations(), credited);
}

TEST_F(WholeGameTest, TheGoalStripFollowsTheStationsAndTheTarget) {
    WholeGame game(data);
    auto strip = [&](const std::string& path) { return game.HudText("Goal/" + path); };
    const int target = game.Levels()->CurrentLevelSettings().TargetCurrency;
    EXPECT_EQ(strip("Station0/Text"), "0%");
    EXPECT_EQ(strip("Station1/Text"), "LOCKED");
    ASSERT_EQ(game.StationCount(), 3u);
    EXPECT_FALSE(game.Hud("Goal/Station3").ActiveSelf()) << "no icon for a station the level lacks";
    EXPECT_EQ(strip("Target/Text"),
              Extension::FormatNumberText(game.Levels()->Currency()) + " / " + Extension::FormatNumberText(target));

    game.Tap("Windmill");
    game.Run(3);
    const Charger& first = game.Station(0);
    ASSERT_FALSE(first.IsReachedCapacity());
    const float ratio = first.ChargedAmount() / first.ChargeCapacity();
    ASSERT_LT(ratio, 0.99f);
    EXPECT_EQ(strip("Station0/Text"), fmt::format("{}%", std::lround(ratio * 100)))
        << "rounded as the station's own label";
    EXPECT_EQ(GoalStripUI::FillText(0.996f), "99%") << "but never done before it is full";
    while (!first.IsReachedCapacity()) game.Run(0.5);
    game.Tick();
    EXPECT_EQ(strip("Station0/Text"), "FULL");
    EXPECT_NE(strip("Station1/Text"), "LOCKED") << "the next station is filling";
    const auto* bar = game.Hud("Goal/Target/Bar/Fill").GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(bar->anchorMax.x, static_cast<float>(game.Levels()->Currency()) / target);
    const int before = game.Levels()->Currency();
    while (game.Levels()->Currency() == before) game.Run(0.5);
    game.Tick();
    EXPECT_EQ(strip("Target/Text"), Extension::FormatNumberText(std::min(game.Levels()->Currency(), target)) + " / " +
                                        Extension::FormatNumberText(target))
        << "the line follows the currency the cars bring";
}

// The strip draws a slot again only when what it shows changes: every frame of a level
// played through, and of the next one (other stations), it shows what the stations and
// the currency are at that very frame.
TEST_F(WholeGameTest, TheGoalStripShowsEveryChangeOnTheFrameItHappens) {
    WholeGame game(data);
    std::size_t slots = 0;
    while (game.Find<IngameUI>()->GetTransform().Find(fmt::format("Panel/Goal/Station{}", slots))) ++slots;
    ASSERT_GT(slots, 3u);
    int checked = 0;
    auto expectTheStripNow = [&] {
        ++checked;
        for (std::size_t i = 0; i < slots; ++i) {
            const std::string slot = fmt::format("Goal/Station{}", i);
            SCOPED_TRACE(fmt::format("{} at {:.3f} s", slot, game.Now()));
            ASSERT_EQ(game.Hud(slot).ActiveSelf(), i < game.StationCount());
            if (i >= game.StationCount()) continue;
            const Charger& station = game.Station(i);
            const std::string line = station.IsReachedCapacity() ? "FULL"
                                     : station.IsUnlocked()
                                         ? GoalStripUI::FillText(station.ChargedAmount() / station.ChargeCapacity())
                                         : "LOCKED";
            ASSERT_EQ(game.HudText(slot + "/Text"), line);
        }
        const int target = game.Levels()->CurrentLevelSettings().TargetCurrency;
        const int currency = game.Levels()->Currency();
        ASSERT_EQ(game.HudText("Goal/Target/Text"), Extension::FormatNumberText(std::min(currency, target)) + " / " +
                                                        Extension::FormatNumberText(target));
        ASSERT_FLOAT_EQ(game.Hud("Goal/Target/Bar/Fill").GetComponent<engine::RectTransform>()->anchorMax.x,
                        std::clamp(static_cast<float>(currency) / target, 0.0f, 1.0f));
    };
    const int firstLevel = game.Levels()->CurrentLevelSettings().TargetCurrency;
    const double start = game.Now();
    while (!game.Hud("Stage").ActiveSelf() && game.Now() - start < 900) {
        if (game.Levels()->Currency() >= game.Levels()->IncomeCost()) game.Tap("Income");
        if (game.CanBuyWindmill()) game.Tap("Windmill");
        game.MergeATwin();
        for (int frame = 0; frame < 32; ++frame) {
            game.Tick();
            expectTheStripNow();
            if (HasFatalFailure()) return;
        }
    }
    ASSERT_TRUE(game.Hud("Stage").ActiveSelf());
    game.TakeTheNextLevel();
    ASSERT_NE(game.Levels()->CurrentLevelSettings().TargetCurrency, firstLevel) << "another level, other stations";
    for (int frame = 0; frame < 200; ++frame) {
        if (game.CanBuyWindmill()) game.Tap("Windmill");
        game.Tick();
        expectTheStripNow();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(WholeGameTest, ARefusedPurchaseShakesTheButtonAndSaysSoWhileAnAffordableOneGlints) {
    WholeGame game(data);
    auto& hapticRecord = game.world->Get<engine::Haptics>().UseBackend<engine::RecordingHapticsBackend>();
    struct Refusals {
        std::vector<BuyButtonKind> kinds;
        void Heard(BuyButtonKind kind) { kinds.push_back(kind); }
    } refusals;
    FeedbackEvents::PurchaseRefusedEvent.AddListener(refusals, &Refusals::Heard);

    BuyButton& windmill = *game.Hud("Windmill").GetComponent<BuyButton>();
    while (game.Levels()->Currency() >= game.WindmillCost()) game.Tap("Windmill");
    EXPECT_FALSE(windmill.IsAffordable());
    const auto* image = game.Hud("Windmill").GetComponent<engine::Button>();
    EXPECT_NE(image->normalColor, engine::Color(1, 1, 1, 1)) << "dimmed";
    EXPECT_NE(game.Hud("Windmill/Cost").GetComponent<engine::TextLabel>()->color, engine::Color(1, 0.92f, 0.4f, 1))
        << "a muted cost";

    auto* rect = game.Hud("Windmill").GetComponent<engine::RectTransform>();
    const glm::vec2 rest = rect->anchoredPosition;
    const std::size_t windmills = game.WindmillCount(), pulses = hapticRecord.Pulses().size();
    game.Tap("Windmill");
    EXPECT_EQ(game.WindmillCount(), windmills);
    ASSERT_EQ(refusals.kinds.size(), 1u);
    EXPECT_EQ(refusals.kinds[0], BuyButtonKind::Windmill);
    EXPECT_EQ(hapticRecord.Pulses().size(), pulses + 1) << "the press still pulses";
    float moved = 0;
    for (int frame = 0; frame < 8; ++frame) {
        moved = std::max(moved, std::abs(rect->anchoredPosition.x - rest.x));
        game.Tick();
    }
    EXPECT_GT(moved, 2) << "the button shook";
    game.Run(0.5);
    EXPECT_EQ(rect->anchoredPosition, rest) << "and came back to rest";

    // The cars pay; the moment the price is covered the button brightens with a glint.
    while (game.Levels()->Currency() < game.WindmillCost()) game.Tick();
    EXPECT_TRUE(windmill.IsAffordable());
    EXPECT_EQ(image->normalColor, engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(game.Hud("Windmill/Glint").ActiveSelf());
    // It fades from its flash, then goes.
    const float alpha = game.Hud("Windmill/Glint").GetComponent<engine::Image>()->color.w;
    game.Run(0.15);
    const float later = game.Hud("Windmill/Glint").GetComponent<engine::Image>()->color.w;
    EXPECT_GT(later, 0);
    EXPECT_LT(later, alpha);
    EXPECT_LE(alpha, 0.6f);
    game.Run(1);
    EXPECT_FALSE(game.Hud("Windmill/Glint").ActiveSelf());
    FeedbackEvents::PurchaseRefusedEvent.RemoveListener(refusals, &Refusals::Heard);
}

TEST_F(WholeGameTest, TheIncomeButtonSaysWhatItDoesAndAFullBoardSaysSo) {
    WholeGame game(data);
    const IncomeSettings& income = game.Levels()->IncomeSettings();
    const int percent = static_cast<int>(std::lround((income.IncomeMultiplier - 1) * 100));
    EXPECT_EQ(game.HudText("Income/Name"),
              fmt::format("+{}% PER CAR\n{} \u2192 {}", percent, game.Levels()->GetChargeIncome(),
                          game.Levels()->GetChargeIncomeAt(1)));
    EXPECT_EQ(
        game.Hud("Windmill/Max").GetTransform().Find("Text")->GetGameObject().GetComponent<engine::TextLabel>()->Text(),
        "BOARD FULL");
}

TEST_F(WholeGameTest, TheSuccessTallyCountsUpTheLevelsOwnNumbers) {
    WholeGame game(data);
    struct Watch {
        int merges = 0, highest = 1;
        void Merged(Entity& merged) {
            ++merges;
            highest = std::max(highest, static_cast<int>(merged.Level()));
        }
    } watch;
    FeedbackEvents::EntityMergedEvent.AddListener(watch, &Watch::Merged);
    // Every change of the currency is announced once: the rises are the cars' pay.
    struct Pay {
        const LevelController* levels;
        int last;
        std::int64_t paid = 0;
        void Changed() {
            if (levels->Currency() > last) paid += levels->Currency() - last;
            last = levels->Currency();
        }
    } pay{game.Levels(), game.Levels()->Currency()};
    EventManager::CurrencyChangedEvent.AddListener(pay, &Pay::Changed);
    const double start = game.world->GetTime().RealtimeAsDouble();
    const double startTime = game.Now();
    while (!game.Hud("Stage").ActiveSelf() && game.Now() - startTime < 900) {
        if (game.Levels()->Currency() >= game.Levels()->IncomeCost()) game.Tap("Income");
        if (game.CanBuyWindmill()) game.Tap("Windmill");
        game.MergeATwin();
        game.Run(1);
    }
    ASSERT_TRUE(game.Hud("Stage").ActiveSelf());
    FeedbackEvents::EntityMergedEvent.RemoveListener(watch, &Watch::Merged);
    EventManager::CurrencyChangedEvent.RemoveListener(pay, &Pay::Changed);
    const std::int64_t paid = pay.paid;
    ASSERT_GT(watch.merges, 0);
    int highest = 1;
    for (const auto& windmill : game.Find<EntityController>()->Windmills())
        highest = std::max(highest, windmill->Level());
    game.Tap("Stage");
    const double seconds = game.world->GetTime().RealtimeAsDouble() - start;
    const LevelTally& tally = game.Levels()->Tally();
    EXPECT_EQ(tally.merges, watch.merges);
    EXPECT_EQ(tally.highestWindmill, highest);
    EXPECT_EQ(tally.earned, paid);
    EXPECT_NEAR(tally.seconds, seconds, 3 * Frame);

    game.Run(2);  // counted up
    const auto& panel = Panel(*game.Find<SuccessUI>());
    EXPECT_EQ(LabelText(panel, "Tally/Merges/Value"), std::to_string(watch.merges));
    EXPECT_EQ(LabelText(panel, "Tally/Highest/Value"), fmt::format("LEVEL {}", highest));
    EXPECT_EQ(LabelText(panel, "Tally/Earned/Value"), Extension::FormatNumberText(static_cast<std::int32_t>(paid)));
    EXPECT_EQ(LabelText(panel, "Tally/Time/Value"), DebugController::FormatElapsed(tally.seconds));
    EXPECT_EQ(LabelText(panel, "Preview/Next"), "NEXT: LEVEL 2");

    // The next level fades in: the cover darkens, the level changes behind it, it clears.
    game.TapObject(panel.GetTransform().Find("Button")->GetGameObject());
    auto* fader = game.Find<ScreenFader>();
    EXPECT_TRUE(fader->IsFading());
    game.Run(1.5);
    EXPECT_FALSE(fader->IsFading());
    EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 2");
}

TEST_F(WholeGameTest, AFirstEverWindmillLevelIsAnnouncedOnce) {
    WholeGame game(data);
    game.Levels()->AddCurrency(1000);
    game.Tap("Windmill");
    game.Tap("Windmill");
    ASSERT_TRUE(game.MergeATwin());
    auto* banner = game.Find<NewWindmillBanner>();
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(game.world->Prefs().GetInt(Consts::PrefKeys::HIGHEST_WINDMILL, 0), 2);
    game.Run(2);
    EXPECT_FALSE(banner->IsShowing());
    game.Tap("Windmill");
    game.Tap("Windmill");
    ASSERT_TRUE(game.MergeATwin());
    EXPECT_FALSE(banner->IsShowing()) << "a second level 2 is nothing new";
}

TEST_F(WholeGameTest, TheSettingsPauseTheGameAndAreKeptAcrossRestarts) {
    {
        WholeGame game(data);
        game.Tap("TopBar/Gear");
        auto* settings = game.Find<SettingsUI>();
        ASSERT_TRUE(Shown(settings));
        EXPECT_EQ(game.world->GetTime().TimeScale(), 0) << "the game stands still";
        auto tap = [&](const std::string& path) {
            game.TapObject(settings->GetTransform().Find("Panel/Card/" + path)->GetGameObject());
        };
        tap("Music/Down");
        tap("Music/Down");
        tap("Effects/Down");
        tap("Haptics/Toggle");
        tap("Quality/Toggle");
        EXPECT_EQ(LabelText(Panel(*settings), "Card/Music/Value"), "80");
        EXPECT_EQ(LabelText(Panel(*settings), "Card/Haptics/Toggle/Text"), "OFF");
        EXPECT_EQ(LabelText(Panel(*settings), "Card/Version"), "VERSION " + SettingsUI::Version());
        tap("Close");
        EXPECT_FALSE(Shown(settings));
        EXPECT_EQ(game.world->GetTime().TimeScale(), 1);
    }
    WholeGame game(data);
    const auto& prefs = game.world->Prefs();
    EXPECT_EQ(prefs.GetInt(Consts::PrefKeys::MUSIC_VOLUME, -1), 80);
    EXPECT_EQ(prefs.GetInt(Consts::PrefKeys::EFFECTS_VOLUME, -1), 90);
    EXPECT_EQ(prefs.GetInt(Consts::PrefKeys::HAPTIC, -1), 0);
    EXPECT_EQ(prefs.GetInt(Consts::PrefKeys::QUALITY, -1), 0);
    game.Tap("TopBar/Gear");
    auto* settings = game.Find<SettingsUI>();
    EXPECT_EQ(LabelText(Panel(*settings), "Card/Effects/Value"), "90");
    EXPECT_EQ(LabelText(Panel(*settings), "Card/Quality/Toggle/Text"), "LOW");

    // Reset asks first, naming what goes; only the confirmation clears the game.
    game.TapObject(settings->GetTransform().Find("Panel/Card/Reset")->GetGameObject());
    const engine::Transform* confirm = settings->GetTransform().Find("Panel/Card/Confirm");
    ASSERT_TRUE(confirm->GetGameObject().ActiveSelf());
    EXPECT_NE(LabelText(confirm->GetGameObject(), "Lost").find("WINDMILLS"), std::string::npos);
    game.TapObject(confirm->Find("Yes")->GetGameObject());
    game.Run(0.5);
    EXPECT_FALSE(Shown(settings));
    EXPECT_EQ(game.WindmillCount(), 0u);
    EXPECT_EQ(game.Levels()->Currency(), game.Levels()->CurrentLevelSettings().InitialCurrency);
    EXPECT_EQ(game.HudText("TopBar/Level"), "LEVEL 1");
    EXPECT_EQ(game.world->GetTime().TimeScale(), 1);
}

// Won, a level shows where the next one is: a postcard of the next level's world, on every
// screen shape inside the screen and clear of the title, the tally and the button, and
// each world's its own.
TEST_F(WholeGameTest, TheSuccessScreenShowsAPostcardOfTheNextLevelsWorld) {
    std::vector<std::string> names;
    std::vector<glm::vec4> skies;
    WholeGame game(data);
    for (int levelIndex : {0, 1, 2, 3}) {
        SCOPED_TRACE(fmt::format("level {} won", levelIndex + 1));
        game.screen = Screen;
        EventManager::LevelSuccessEvent.Raise();
        game.Run(1);
        const engine::GameObject& panel = Panel(*game.Find<SuccessUI>());
        ASSERT_TRUE(panel.ActiveInHierarchy());
        const engine::Transform* card = panel.GetTransform().Find("Preview/Picture/Postcard");
        ASSERT_NE(card, nullptr) << "no postcard of the next level";
        ASSERT_TRUE(card->GetGameObject().ActiveInHierarchy());
        names.push_back(LabelText(card->GetGameObject(), "Picture/Strip/Title"));
        skies.push_back(card->Find("Picture/Sky5")->GetGameObject().GetComponent<engine::Panel>()->color);
        EXPECT_EQ(LabelText(panel, "Preview/Next"), fmt::format("NEXT: LEVEL {}", levelIndex + 2));
        for (glm::ivec2 screen : EveryShape) {
            SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
            game.screen = screen;
            game.Run(0.1);
            const glm::vec2 size(screen);
            auto rectOf = [&](const std::string& path) {
                return panel.GetTransform()
                    .Find(path)
                    ->GetGameObject()
                    .GetComponent<engine::RectTransform>()
                    ->ScreenRect(size);
            };
            const engine::Rect postcard = rectOf("Preview");
            EXPECT_TRUE(inside(postcard, {{0, 0}, size})) << "the postcard runs off the screen";
            for (const char* other : {"Title", "Tally", "Button"})
                EXPECT_FALSE(overlap(postcard, rectOf(other))) << "the postcard covers the " << other;
            // Drawn: the UI lists its picture's panels.
            int drawn = 0;
            for (const engine::UiDrawItem& item : game.world->Get<engine::UiSystem>().DrawList())
                drawn += item.graphic && item.graphic->GetTransform().IsChildOf(*card) ? 1 : 0;
            EXPECT_GT(drawn, 10);
        }
        // On to the next level, whose success makes a new postcard in place of this one.
        game.screen = Screen;
        game.Run(0.1);
        game.TapObject(panel.GetTransform().Find("Button")->GetGameObject());
        game.Run(2);
        ASSERT_EQ(game.HudText("TopBar/Level"), fmt::format("LEVEL {}", levelIndex + 2));
        EXPECT_EQ(panel.GetTransform().Find("Preview/Picture/Postcard"), nullptr) << "the old postcard is gone";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SUNNY COAST", "AUTUMN HILLS", "SNOWY PLAIN", "CITY AT NIGHT"}));
    for (std::size_t a = 0; a < skies.size(); ++a)
        for (std::size_t b = a + 1; b < skies.size(); ++b)
            EXPECT_NE(skies[a], skies[b]) << names[a] << " and " << names[b];
}

// Won, the close-up shows the full stations and their percentages in the part of the screen
// the success screen leaves free: on every shape each station's body and label are on the
// screen and clear of the title's words, the tally, the postcard and the button.
TEST_F(WholeGameTest, OnEveryScreenShapeTheSuccessCloseUpKeepsTheStationsAndTheirLabelsClearOfTheTally) {
    // And 4:3, whose canvas leaves the least room beside the column, and the nearly square
    // shapes between the portrait and the landscape layouts.
    std::vector<glm::ivec2> shapes(std::begin(EveryShape), std::end(EveryShape));
    shapes.push_back({1024, 768});
    for (int width : {900, 1000, 1100, 1150, 1200, 1300}) shapes.push_back({width, 1000});
    TextBoxes text;
    for (int levelIndex : {0, 2}) {
        save_testing::SaveFolder folder;
        StandAtLevel(folder, levelIndex);
        WholeGame game(folder);
        for (std::size_t i = 0; i < game.StationCount(); ++i) game.Station(i).ChargeCharger(1e6f);
        ASSERT_TRUE(game.EveryStationFull());
        EventManager::LevelSuccessEvent.Raise();
        const engine::GameObject& panel = Panel(*game.Find<SuccessUI>());
        for (glm::ivec2 screen : shapes) {
            SCOPED_TRACE(fmt::format("level {} on {}x{}", levelIndex + 1, screen.x, screen.y));
            game.screen = screen;
            game.Run(2);  // past the blend from the gameplay camera
            ASSERT_TRUE(panel.ActiveInHierarchy());
            const glm::vec2 size(screen);
            const engine::Rect whole{{0, 0}, size};
            std::vector<std::pair<std::string, engine::Rect>> column;
            for (const engine::UiDrawItem& item : game.world->Get<engine::UiSystem>().DrawList()) {
                const engine::Transform& at = item.graphic ? item.graphic->GetTransform() : item.label->GetTransform();
                if (at.Parent() == &panel.GetTransform() && at.GetGameObject().Name() == "Title")
                    column.emplace_back("the title", text.Of(item));
            }
            for (const char* piece : {"Tally", "Preview", "Button"})
                column.emplace_back(
                    piece,
                    panel.GetTransform().Find(piece)->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect(
                        size));
            ASSERT_EQ(column.size(), 4u) << "the title's words are drawn";
            const engine::Camera& camera = *engine::Camera::Main(*game.world);
            auto clear = [&](const engine::Rect& box, const std::string& what) {
                EXPECT_TRUE(inside(box, whole)) << what << " is off the screen";
                for (const auto& [name, rect] : column) EXPECT_FALSE(overlap(box, rect)) << name << " covers " << what;
            };
            for (const Charger* station : game.world->FindObjectsOfType<Charger>()) {
                const engine::Transform& at = station->GetTransform();
                const std::string name = station->GetGameObject().Name();
                // The body either side of its foot and at its top, as points.
                for (const glm::vec3 part : {glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 2.5f, 0)}) {
                    const glm::vec3 point = camera.WorldToScreenPoint(at.Position() + part);
                    ASSERT_GT(point.z, camera.nearClipPlane) << name << " is behind the camera";
                    clear({glm::vec2(point), glm::vec2(point)}, name + "'s body");
                }
                const auto* label = at.Find("Label")->GetGameObject().GetComponent<engine::TextLabel>();
                ASSERT_EQ(label->Text(), "100%");
                const auto box = text.Of(*label, camera, size);
                ASSERT_TRUE(box) << name << "'s label is behind the camera";
                clear(*box, name + "'s label");
            }
        }
    }
}

// The atmosphere's day acts on the world's own sun, the one light of the scene: as the
// player grows rich it turns from where the world set it and takes on the world's dusk
// (warm for the sun of the farm and the autumn hills, cooler for the night city's moon);
// back at the first stage it is the world's sun again.
TEST_F(WholeGameTest, TheAtmosphereTurnsAndTintsTheWorldsOwnSun) {
    struct World {
        int levelIndex;
        bool coolDusk;
    };
    for (const World world : {World{0, false}, World{2, false}, World{4, true}}) {
        const int levelIndex = world.levelIndex;
        SCOPED_TRACE(fmt::format("level {}", levelIndex + 1));
        save_testing::SaveFolder folder;
        StandAtLevel(folder, levelIndex);
        WholeGame game(folder);
        game.Run(1);
        // The morning look: a level that starts richer (the night's) is spent down to it.
        if (game.Levels()->Currency() > 100) {
            ASSERT_TRUE(game.Levels()->Purchase(game.Levels()->Currency() - 100));
            game.Run(20);
        }
        std::vector<engine::Light*> lights;
        for (engine::Light* light : game.world->FindObjectsOfType<engine::Light>())
            if (light->enabled && light->GetGameObject().ActiveInHierarchy()) lights.push_back(light);
        ASSERT_EQ(lights.size(), 1u) << "one sun lights the scene";
        engine::Light& sun = *lights.front();
        ASSERT_TRUE(sun.GetTransform().IsChildOf(game.Levels()->LevelFacade()->GetTransform())) << "the level's own";
        const glm::vec3 morning = sun.GetTransform().Forward();
        const engine::Color morningColour = sun.color;
        game.Levels()->AddCurrency(60000);  // the last look: dusk
        game.Run(40);
        const float turned =
            glm::degrees(std::acos(std::clamp(glm::dot(morning, sun.GetTransform().Forward()), -1.0f, 1.0f)));
        EXPECT_GT(turned, 20) << "the sun moved on through the day";
        if (world.coolDusk) {
            EXPECT_LT(sun.color.x, morningColour.x * 0.8f) << "and cooled at dusk";
            EXPECT_GE(sun.color.z, morningColour.z * 0.99f) << "its blue kept";
        } else {
            EXPECT_LT(sun.color.z, morningColour.z * 0.7f) << "and warmed at dusk";
        }
        game.Levels()->AddCurrency(200000);  // past the fifth stage the first look returns
        game.Run(40);
        EXPECT_LT(glm::length(sun.GetTransform().Forward() - morning), 0.01f);
        EXPECT_NEAR(sun.color.z, morningColour.z, 0.01f);
    }
}
