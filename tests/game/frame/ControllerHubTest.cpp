/*
 * Drives the start-up of ControllerHub through world frames: the hub registers the listed
 * controllers by type, raises the populated event, calls Init in list order and raises the
 * initialized event. Recorder and controllers append to one shared journal, so a single comparison
 * checks both which steps ran and their order. Faults in the list must stop start-up before the
 * first announcement, while a failing Init stops it midway. Hub and channels are reached through
 * static calls, so after each test the fixture destroys the world and checks that nothing is left
 * for the next.
 */
#include "game/frame/ControllerHub.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/World.h"
#include "support/game/FrameTestKit.h"

using namespace frame_test;
using namespace game;

namespace {

class Hub : public ::testing::Test {
protected:
    void TearDown() override {
        // The world goes first, since the checks below ask what its destruction left behind.
        world.reset();
        EXPECT_EQ(TotalListenerCount(), 0u) << "a listener outlived its world";
        EXPECT_EQ(ControllerHub::Instance(), nullptr) << "the hub outlived its world";
    }

    template <class T>
    T& Controller(const std::string& name) {
        return world->CreateGameObject(name).AddComponent<T>(&journal);
    }
    ControllerHub& MakeHub(std::vector<engine::Ref<BaseController>> list) {
        auto& hub = world->CreateGameObject("Hub").AddComponent<ControllerHub>();
        hub.SetControllersPriorityList(std::move(list));
        return hub;
    }
    void Recorder() { world->CreateGameObject("Recorder").AddComponent<StartUpRecorder>(&journal); }

    // Components hold a pointer to the journal, so it is declared before the world and outlives
    // it.
    Journal journal;
    std::optional<engine::World> world{std::in_place};
};

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Comes back when nothing was thrown, so a search for the expected text fails and prints this
    // instead.
    return "no error";
}

}  // namespace

TEST_F(Hub, RegistersAnnouncesAndInitialisesInPriorityOrder) {
    Recorder();
    auto& first = Controller<FirstController>("First");
    auto& second = Controller<SecondController>("Second");
    auto& third = Controller<ThirdController>("Third");
    MakeHub({&third, &first, &second});
    world->Tick(0.016);
    // The populated event reaches the controllers in the order they were created, while Init
    // follows the list: Third, First, Second. Because the two orders differ, a mix-up would show.
    EXPECT_EQ(journal, (Journal{"ControllersPopulatedEvent", "First.ControllersPopulated",
                                "Second.ControllersPopulated", "Third.ControllersPopulated", "Third.Init", "First.Init",
                                "Second.Init", "ControllersInitializedEvent"}));
    EXPECT_EQ(&ControllerHub::Get<FirstController>(), &first);
    EXPECT_EQ(&ControllerHub::Get<ThirdController>(), &third);
}

TEST_F(Hub, AnEmptyPriorityListStillAnnouncesBoth) {
    Recorder();
    MakeHub({});
    world->Tick(0.016);
    EXPECT_EQ(journal, (Journal{"ControllersPopulatedEvent", "ControllersInitializedEvent"}));
}

TEST_F(Hub, ADuplicateTypeStopsStartUpBeforeEitherAnnouncement) {
    Recorder();
    auto& first = Controller<FirstController>("First");
    auto& second = Controller<SecondController>("Second");
    auto& again = Controller<FirstController>("FirstAgain");
    MakeHub({&first, &second, &again});
    try {
        world->Tick(0.016);
        FAIL() << "no error";
    } catch (const DuplicateKeyError& e) {
        EXPECT_NE(std::string(e.what()).find("FirstController"), std::string::npos) << e.what();
    }
    // Two valid entries came before the duplicate, yet nothing was announced or initialised, so
    // the whole list is checked first.
    EXPECT_EQ(journal, Journal{});
}

TEST_F(Hub, AnEmptyEntryStopsStartUpTheSameWay) {
    Recorder();
    auto& first = Controller<FirstController>("First");
    MakeHub({&first, nullptr});
    EXPECT_THROW(world->Tick(0.016), EmptyEntryError);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(Hub, ADestroyedEntryIsEmptyToo) {
    auto& first = Controller<FirstController>("First");
    auto& second = Controller<SecondController>("Second");
    MakeHub({&first, &second});
    // The list entry outlives its controller and then reads as empty. Entries count from 0, so the
    // second one is entry 1 in the message.
    world->DestroyImmediate(second.GetGameObject());
    std::string message = MessageOf([&] { world->Tick(0.016); });
    EXPECT_NE(message.find("entry 1 of _controllersPriorityList"), std::string::npos) << message;
}

TEST_F(Hub, KeysAreExactConcreteTypes) {
    auto& derived = Controller<DerivedSecondController>("Derived");
    MakeHub({&derived});
    world->Tick(0.016);
    EXPECT_EQ(&ControllerHub::Get<DerivedSecondController>(), &derived);
    // Only the exact registered type answers; asking for another type throws and does not return
    // null.
    EXPECT_THROW(ControllerHub::Get<SecondController>(), KeyNotFoundError);
    std::string message = MessageOf([] { ControllerHub::Get<SecondController>(); });
    EXPECT_NE(message.find("SecondController"), std::string::npos) << message;
    EXPECT_THROW(ControllerHub::Get<FirstController>(), KeyNotFoundError);
}

TEST_F(Hub, GetBeforeAnyHubFailsForWantOfAnInstance) {
    EXPECT_THROW(ControllerHub::Get<FirstController>(), NoInstanceError);
    MakeHub({});
    EXPECT_NO_THROW(world->Tick(0.016));
    EXPECT_THROW(ControllerHub::Get<FirstController>(), KeyNotFoundError);
}

TEST_F(Hub, AFailingInitStopsTheLoop) {
    Recorder();
    auto& first = Controller<FirstController>("First");
    auto& second = Controller<SecondController>("Second");
    auto& third = Controller<ThirdController>("Third");
    third.failInInit = true;
    MakeHub({&first, &third, &second});
    EXPECT_THROW(world->Tick(0.016), std::runtime_error);
    // Third was entered before it failed; Second, after it in the list, never gets Init, and the
    // initialized event is not raised.
    EXPECT_EQ(journal,
              (Journal{"ControllersPopulatedEvent", "First.ControllersPopulated", "Second.ControllersPopulated",
                       "Third.ControllersPopulated", "First.Init", "Third.Init"}));
}

TEST_F(Hub, SetsTheTargetFrameRateItWasGiven) {
    for (std::optional<int> authored : {std::optional<int>(), std::optional<int>(30), std::optional<int>(120)}) {
        // Replaces the world, which destroys the last pass's hub first; otherwise the new hub
        // would be a second instance.
        world.emplace();
        ControllerHub& hub = MakeHub({});
        if (authored) hub._targetFrameRate = *authored;
        world->Tick(0.016);
        EXPECT_EQ(world->GetTime().TargetFrameRate(), authored.value_or(60));
    }
}

TEST_F(Hub, ASecondHubDestroysItselfAndTheFirstKeepsItsRegistry) {
    world->RegisterScene(1, "Game", [this](engine::World&) {
        Recorder();
        auto& first = Controller<FirstController>("First");
        auto& second = Controller<SecondController>("Second");
        MakeHub({&first});
        auto& other = world->CreateGameObject("OtherHub").AddComponent<ControllerHub>();
        other.SetControllersPriorityList({&second});
    });
    world->LoadSceneNow(1);
    engine::Ref<ControllerHub> firstHub(world->FindGameObject("Hub")->GetComponent<ControllerHub>());
    EXPECT_EQ(ControllerHub::Instance(), firstHub.Get());
    EXPECT_EQ(firstHub->GetGameObject().SceneIndex(), -1) << "survives scene loads";
    world->Tick(0.016);
    EXPECT_EQ(world->FindGameObject("OtherHub"), nullptr);
    // Second still hears the populated event as a listener, but only the discarded hub listed it,
    // so it gets no Init and cannot be looked up.
    EXPECT_EQ(journal, (Journal{"ControllersPopulatedEvent", "First.ControllersPopulated",
                                "Second.ControllersPopulated", "First.Init", "ControllersInitializedEvent"}))
        << "the duplicate announced nothing";
    EXPECT_THROW(ControllerHub::Get<SecondController>(), KeyNotFoundError);
}
