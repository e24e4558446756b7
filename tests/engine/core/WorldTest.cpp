#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

namespace {

// Records the frame phases it sees, so the order of one frame can be read back.
class PhaseProbe : public Behaviour {
public:
    explicit PhaseProbe(Journal* j) : _j(j) {}
    void Start() override {
        _j->push_back("Start");
        StartRoutine(Loop());
    }
    void Update() override { _j->push_back("Update"); }
    void LateUpdate() override { _j->push_back("LateUpdate"); }

private:
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            _j->push_back("Routine");
        }
    }
    Journal* _j;
};

}  // namespace

TEST(WorldLifecycle, HooksOfASmallSceneComeInOrder) {
    Journal j;
    {
        World world;
        auto& a = world.CreateGameObject("A");
        a.AddComponent<Probe>(&j).recordFrames = false;
        auto& b = world.CreateGameObject("B", &a.GetTransform());
        b.AddComponent<Probe>(&j).recordFrames = false;
        EXPECT_EQ(j, (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
        j.clear();
        world.Tick(0.016);
        EXPECT_EQ(j, (Journal{"A.Start", "B.Start"}));
        j.clear();
        b.SetActive(false);
        a.SetActive(false);
        a.SetActive(true);
        EXPECT_EQ(j, (Journal{"B.OnDisable", "A.OnDisable", "A.OnEnable"}));
        j.clear();
    }
    // Teardown disables every behaviour before destroying any.
    EXPECT_EQ(j, (Journal{"A.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
}

TEST(WorldLifecycle, OneFrameRunsItsPhasesInOrder) {
    Journal j;
    World world;
    world.AddPhaseHandler(FramePhase::Input, [&] { j.push_back("Input"); });
    world.AddPhaseHandler(FramePhase::Physics, [&] { j.push_back("Physics"); });
    world.AddPhaseHandler(FramePhase::Tweens, [&] { j.push_back("Tweens"); });
    world.AddPhaseHandler(FramePhase::Animation, [&] { j.push_back("Animation"); });
    world.AddPhaseHandler(FramePhase::Render, [&] { j.push_back("Render"); });
    world.CreateGameObject("P").AddComponent<PhaseProbe>(&j);
    world.Post([&] { j.push_back("Post"); });
    world.Tick(0.016);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"Start", "Post", "Input", "Physics", "Update", "Tweens", "Animation", "LateUpdate", "Render",  //
                          "Input", "Physics", "Update", "Routine", "Tweens", "Animation", "LateUpdate", "Render"}));
}

TEST(WorldLifecycle, BehaviourAddedToAnInactiveObjectWakesWhenActivated) {
    Journal j;
    World world;
    auto& g = world.CreateGameObject("G");
    g.SetActive(false);
    auto& p = g.AddComponent<Probe>(&j);
    p.recordFrames = false;
    world.Tick(0.016);
    EXPECT_TRUE(j.empty());
    g.SetActive(true);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"G.Awake", "G.OnEnable", "G.Start"}));
}

TEST(WorldLifecycle, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
    Journal j;
    World world;
    auto& p = world.CreateGameObject("G").AddComponent<Probe>(&j);
    p.SetEnabled(false);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"G.Awake", "G.OnEnable", "G.OnDisable"}));
    j.clear();
    p.SetEnabled(true);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"G.OnEnable", "G.Start", "G.Update", "G.LateUpdate"}));
}

TEST(WorldLifecycle, CreationBatchDefersAwakeUntilItCloses) {
    Journal j;
    World world;
    {
        World::CreationBatch batch(world);
        auto& g = world.CreateGameObject("G");
        g.AddComponent<Probe>(&j, "first").recordFrames = false;
        g.AddComponent<Probe>(&j, "second").recordFrames = false;
        EXPECT_TRUE(j.empty());
    }
    EXPECT_EQ(j, (Journal{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST(WorldApplication, PauseAndQuitReachLiveBehaviours) {
    Journal j;
    World world;
    auto& p = world.CreateGameObject("G").AddComponent<Probe>(&j);
    p.recordFrames = false;
    j.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    world.Quit();
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(j, (Journal{"G.Pause(true)", "G.Pause(false)", "G.Quit"}));
}

namespace {
class FailingStart : public Behaviour {
public:
    void Start() override { throw std::runtime_error("boom"); }
};
}  // namespace

TEST(WorldLifecycle, AStartThatThrowsDoesNotCostTheOthersTheirStart) {
    Journal j;
    World world;
    world.CreateGameObject("Bad").AddComponent<FailingStart>();
    world.CreateGameObject("Good").AddComponent<Probe>(&j).recordFrames = false;
    j.clear();
    EXPECT_THROW(world.Tick(0.016), std::runtime_error);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"Good.Start"}));
}

namespace {
class FailingAwake : public Behaviour {
public:
    void Awake() override { throw std::runtime_error("bad entry"); }
};
}  // namespace

TEST(WorldLifecycle, AFailingAwakeInABatchReachesTheCallerAfterTheOthersWoke) {
    Journal j;
    World world;
    auto load = [&] {
        World::CreationBatch batch(world);
        world.CreateGameObject("Bad").AddComponent<FailingAwake>();
        world.CreateGameObject("Good").AddComponent<Probe>(&j).recordFrames = false;
    };
    EXPECT_THROW(load(), std::runtime_error);
    EXPECT_EQ(j, (Journal{"Good.Awake", "Good.OnEnable"}));
}
