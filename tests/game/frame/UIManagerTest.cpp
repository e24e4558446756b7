/*
 * Checks how screens are registered under their types at start-up and how that fits with the
 * start-up of the controllers. A test fills a world with journal-writing components and a list of
 * screens, then ticks it: the first tick runs the start-up, and the journal shows which
 * announcements came and in what order. Lookups go through a static Get, so the registry is
 * process-wide state. For that reason the fixture ends its world in TearDown and checks that
 * neither a listener nor the instance is left for the next test.
 */
#include "game/frame/UIManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "game/frame/ControllerHub.h"
#include "support/game/FrameTestKit.h"

using namespace frame_test;
using namespace game;

namespace {

// Reaches a screen during Init, as restoring windmills that fill every point does.
class ScreenReadingController : public BaseController {
public:
    explicit ScreenReadingController(Journal* journal) : _journal(journal) {}
    void Init() override {
        // The result is dropped because the lookup itself is the test: Get throws for an
        // unregistered type, so the journal line below is reached only when the screen was already
        // there.
        UIManager::Get<GameScreen>();
        _journal->push_back("Init found the game screen");
    }

private:
    Journal* _journal;
};

class Screens : public ::testing::Test {
protected:
    void TearDown() override {
        world.reset();
        EXPECT_EQ(TotalListenerCount(), 0u) << "a listener outlived its world";
        EXPECT_EQ(UIManager::Instance(), nullptr) << "the registry outlived its world";
    }

    // Setting the list registers nothing yet. The work happens in the start-up on the next Tick,
    // which is why the tests expect a bad list to throw there and not here.
    UIManager& MakeManager(std::vector<engine::Ref<BaseUI>> list) {
        auto& manager = world->CreateGameObject("UI").AddComponent<UIManager>();
        manager.SetUIPriorityList(std::move(list));
        return manager;
    }

    // Declared before the world and so destroyed after it, because components in the world hold a
    // raw pointer to it.
    Journal journal;
    std::optional<engine::World> world{std::in_place};
};

}  // namespace

TEST_F(Screens, RegistersTheScreensUnderTheirTypesAndAnnouncesIt) {
    world->CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
    auto& game = MakeScreen<GameScreen>(*world, "Game", &journal);
    auto& result = MakeScreen<ResultScreen>(*world, "Result", &journal);
    // Listed against the order of creation; the lookups below still give each type its own
    // component, compared by address.
    MakeManager({&result, &game});
    world->Tick(0.016);
    EXPECT_EQ(journal, Journal{"UIsPopulatedEvent"});
    EXPECT_EQ(&UIManager::Get<GameScreen>(), &game);
    EXPECT_EQ(&UIManager::Get<ResultScreen>(), &result);
    EXPECT_THROW(UIManager::Get<JournalScreen>(), KeyNotFoundError) << "keys are concrete types";
}

TEST_F(Screens, AnEmptyListStillAnnouncesAndLaterLookupsFail) {
    world->CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
    MakeManager({});
    world->Tick(0.016);
    EXPECT_EQ(journal, Journal{"UIsPopulatedEvent"});
    // The manager exists here, so the failure is a missing key and not the missing instance that a
    // lookup without a manager reports.
    EXPECT_THROW(UIManager::Get<GameScreen>(), KeyNotFoundError);
}

TEST_F(Screens, TwoScreensOfOneTypeFailWithoutTheAnnouncement) {
    world->CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
    auto& game = MakeScreen<GameScreen>(*world, "Game", &journal);
    auto& again = MakeScreen<GameScreen>(*world, "Again", &journal);
    MakeManager({&game, &again});
    EXPECT_THROW(world->Tick(0.016), DuplicateKeyError);
    // The announcement comes after the whole list is registered, so a list that fails part of the
    // way is never announced.
    EXPECT_EQ(journal, Journal{});
}

TEST_F(Screens, AnEmptyEntryFailsWithoutTheAnnouncement) {
    world->CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
    MakeManager({nullptr});
    EXPECT_THROW(world->Tick(0.016), EmptyEntryError);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(Screens, GetBeforeAnyManagerFailsForWantOfAnInstance) {
    EXPECT_THROW(UIManager::Get<GameScreen>(), NoInstanceError);
}

// Whatever the order of the two registries in the scene, the screens are registered
// (once) before the first controller's Init, so Init can reach them.
class ScreensBeforeControllers : public Screens, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreensBeforeControllers, WhateverTheSceneOrder) {
    const bool managerFirst = GetParam();
    world->RegisterScene(1, "Game", [&](engine::World& w) {
        w.CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
        auto& reader = w.CreateGameObject("Reader").AddComponent<ScreenReadingController>(&journal);
        auto& screen = MakeScreen<GameScreen>(w, "Game", &journal);
        // Wrapped up so that the same call can stand on either side of the hub, leaving creation
        // order as the one difference between the two cases.
        auto makeManager = [&] { MakeManager({&screen}); };
        if (managerFirst) makeManager();
        w.CreateGameObject("Hub").AddComponent<ControllerHub>().SetControllersPriorityList({&reader});
        if (!managerFirst) makeManager();
    });
    world->LoadSceneNow(1);
    world->Tick(0.016);
    // Both orders must give this same journal. With the hub created first, the screens still have
    // to be registered and announced before the controllers are.
    EXPECT_EQ(journal, (Journal{"UIsPopulatedEvent", "ControllersPopulatedEvent", "Init found the game screen",
                                "ControllersInitializedEvent"}));
    world->Tick(0.016);
    EXPECT_EQ(journal.size(), 4u) << "nothing is announced twice";
}

INSTANTIATE_TEST_SUITE_P(Order, ScreensBeforeControllers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ManagerBeforeHub" : "HubBeforeManager"; });

// Mended: two screens of one type made the hub's start-up throw before any controller was
// registered. The two registries fail on their own: the controllers start either way.
class ScreenFaultLeavesTheControllers : public Screens, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenFaultLeavesTheControllers, WhateverTheSceneOrder) {
    const bool managerFirst = GetParam();
    world->RegisterScene(1, "Game", [&](engine::World& w) {
        w.CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal);
        auto& controller = w.CreateGameObject("First").AddComponent<FirstController>(&journal);
        auto& game = MakeScreen<GameScreen>(w, "Game", &journal);
        auto& again = MakeScreen<GameScreen>(w, "Again", &journal);
        auto makeManager = [&] { MakeManager({&game, &again}); };
        if (managerFirst) makeManager();
        w.CreateGameObject("Hub").AddComponent<ControllerHub>().SetControllersPriorityList({&controller});
        if (!managerFirst) makeManager();
    });
    world->LoadSceneNow(1);
    EXPECT_THROW(world->Tick(0.016), DuplicateKeyError) << "the screen list's fault is still reported";
    world->Tick(0.016);  // the hub's turn, when the manager's start-up failed before it
    // The journal is not cleared between the two ticks, so it reads the same whether the hub
    // started in the first or the second. No UIsPopulatedEvent appears, since the screen list
    // never registered in full.
    EXPECT_EQ(journal, (Journal{"ControllersPopulatedEvent", "First.ControllersPopulated", "First.Init",
                                "ControllersInitializedEvent"}));
}

INSTANTIATE_TEST_SUITE_P(Order, ScreenFaultLeavesTheControllers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ManagerBeforeHub" : "HubBeforeManager"; });
