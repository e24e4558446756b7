/*
 * Checks when a component's listeners are attached to the event channels and in what order they
 * are called. Hearers write their hooks and calls into a journal, and the tests switch them on and
 * off, destroy them or raise events, then compare the journal. Enabling appends a listener at the
 * end of its channel and disabling removes it, even in the middle of a raise. The channels are
 * static but separate for each thread, so the fixture destroys its world and checks that no
 * listener remains.
 */
#include "game/frame/ListeningBehaviour.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/core/World.h"
#include "game/frame/EventManager.h"
#include "support/game/FrameTestKit.h"

using namespace game;

using frame_test::Journal;
using frame_test::TotalListenerCount;

namespace {

// Hears LevelSuccessEvent and DownInputEvent; can switch another hearer off when it hears.
class Hearer : public ListeningBehaviour {
public:
    explicit Hearer(Journal* journal) : _journal(journal) {}
    // Null means no one is switched off.
    Hearer* disableOnSuccess = nullptr;

protected:
    void AddListeners(EventListeners& listeners) override {
        listeners.Add(EventManager::LevelSuccessEvent, &Hearer::OnLevelSuccess);
        listeners.Add(EventManager::DownInputEvent, &Hearer::OnDownInput);
    }
    // Its own hooks, without calling the base: the listeners must not depend on them.
    void OnEnable() override { _journal->push_back(GetGameObject().Name() + ".OnEnable"); }
    void OnDisable() override { _journal->push_back(GetGameObject().Name() + ".OnDisable"); }

private:
    void OnLevelSuccess() {
        _journal->push_back(GetGameObject().Name());
        // The name is written first, so the other component's OnDisable entry follows it in the
        // journal.
        if (disableOnSuccess) disableOnSuccess->SetEnabled(false);
    }
    void OnDownInput(const DownInputData& data) {
        _journal->push_back(GetGameObject().Name() + (data.IsOverGUI ? ".down over GUI" : ".down"));
    }
    Journal* _journal;
};

// Registers the same method on one channel twice, which must fail as soon as the component is
// added.
class Twice : public ListeningBehaviour {
protected:
    void AddListeners(EventListeners& listeners) override {
        listeners.Add(EventManager::LevelFailEvent, &Twice::OnLevelFail);
        listeners.Add(EventManager::LevelFailEvent, &Twice::OnLevelFail);
    }
    void OnLevelFail() {}
};

class Listening : public ::testing::Test {
protected:
    void TearDown() override {
        world.reset();
        EXPECT_EQ(TotalListenerCount(), 0u) << "a listener outlived its world";
    }

    Hearer& Make(const std::string& name) { return world->CreateGameObject(name).AddComponent<Hearer>(&heard); }
    Journal Raise() {
        // Drops the OnEnable entries from creating the hearers, so the result holds only what this
        // raise caused.
        heard.clear();
        EventManager::LevelSuccessEvent.Raise();
        return heard;
    }

    // Declared before the world because hearers still write OnDisable while it is being destroyed.
    Journal heard;
    std::optional<engine::World> world{std::in_place};
};

}  // namespace

TEST_F(Listening, ListenersAreCalledInTheOrderTheirComponentsWereEnabled) {
    Make("A");
    Make("B");
    Make("C");
    EXPECT_EQ(Raise(), (Journal{"A", "B", "C"}));
}

TEST_F(Listening, ADisabledComponentIsNotCalledAndComesBackBehindLaterListeners) {
    auto& a = Make("A");
    Make("B");
    a.SetEnabled(false);
    Make("C");
    EXPECT_EQ(Raise(), (Journal{"B", "C"}));
    a.SetEnabled(true);
    EXPECT_EQ(Raise(), (Journal{"B", "C", "A"}));
}

TEST_F(Listening, DeactivatedOrDestroyedComponentsAreNeverCalled) {
    auto& a = Make("A");
    auto& b = Make("B");
    Make("C");
    a.GetGameObject().SetActive(false);
    world->DestroyImmediate(b.GetGameObject());
    EXPECT_EQ(Raise(), (Journal{"C"}));
    // Three listeners were attached to each channel; deactivating A and destroying B leaves C
    // alone.
    EXPECT_EQ(EventManager::LevelSuccessEvent.ListenerCount(), 1u);
    EXPECT_EQ(EventManager::DownInputEvent.ListenerCount(), 1u);
}

TEST_F(Listening, AComponentDisabledByAnEarlierListenerIsNotCalledInTheSameRaise) {
    auto& a = Make("A");
    auto& b = Make("B");
    Make("C");
    a.disableOnSuccess = &b;
    // B is dropped while the raise is under way, yet C is still reached and not skipped.
    EXPECT_EQ(Raise(), (Journal{"A", "B.OnDisable", "C"}));
}

TEST_F(Listening, ListenersFollowTheEngineHooksEvenWhenSubclassesOverrideThem) {
    auto& a = Make("A");
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(heard, (Journal{"A.OnEnable", "A.OnDisable", "A.OnEnable"}));
    EXPECT_EQ(Raise(), (Journal{"A"}));
}

TEST_F(Listening, PayloadChannelsHandTheRecordToEachListener) {
    Make("A");
    Make("B");
    heard.clear();
    EventManager::DownInputEvent.Raise(DownInputData{.IsOverGUI = true});
    EXPECT_EQ(heard, (Journal{"A.down over GUI", "B.down over GUI"}));
}

TEST_F(Listening, ChannelsWithoutListenersRaiseNothing) {
    EventManager::ControllersInitializedEvent.Raise();
    EventManager::LevelResetEvent.Raise();
    const ShakeCameraData shake{.Intensity = 2, .Time = 0.5f};
    EventManager::ShakeCameraEvent.Raise(shake);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Listening, AddingOneListenerTwiceFailsNamingTheType) {
    try {
        world->CreateGameObject("Twice").AddComponent<Twice>();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Twice"), std::string::npos) << e.what();
    }
}

TEST_F(Listening, EachThreadHasItsOwnChannels) {
    Make("Main");
    // A value the count would not give, so the 0 below must have been written by the thread.
    std::size_t seenOnThread = 99;
    Journal threadHeard;
    std::thread simulation([&] {
        seenOnThread = EventManager::LevelSuccessEvent.ListenerCount();
        // Lives inside the thread and ends with it, which is where the last OnDisable entry comes
        // from.
        engine::World own;
        own.CreateGameObject("Thread").AddComponent<Hearer>(&threadHeard);
        EventManager::LevelSuccessEvent.Raise();
    });
    // The results are plain variables, so they may be read only after the join.
    simulation.join();
    EXPECT_EQ(seenOnThread, 0u);
    EXPECT_EQ(threadHeard, (Journal{"Thread.OnEnable", "Thread", "Thread.OnDisable"}));
    EXPECT_EQ(Raise(), (Journal{"Main"}));
}
