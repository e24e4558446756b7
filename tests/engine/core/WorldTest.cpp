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
    EXPECT_EQ(j,
              (Journal{"Start", "Post", "Input", "Physics", "Update", "Tweens", "Animation", "LateUpdate", "Render",  //
                       "Input", "Physics", "Update", "Routine", "Tweens", "Animation", "LateUpdate", "Render"}));
}

// A handler may remove itself and others, and add more, while its phase runs: it finishes
// with what it holds, the removed ones run no more, the added one runs in the same phase.
TEST(WorldLifecycle, PhaseHandlersRemovedOrAddedWhileTheirPhaseRunsTakeEffectAtOnce) {
    Journal j;
    World world;
    int self = 0;
    int later = 0;
    std::string name = "a name long enough to live on the heap, not in the string";
    self = world.AddPhaseHandler(FramePhase::Physics, [&, name] {
        world.RemovePhaseHandler(self);
        world.RemovePhaseHandler(later);
        for (int i = 0; i < 8; ++i) world.AddPhaseHandler(FramePhase::Tweens, [] {});  // moves the list
        world.AddPhaseHandler(FramePhase::Physics, [&] { j.push_back("Added"); });
        j.push_back(name);  // its own captures are still there
    });
    later = world.AddPhaseHandler(FramePhase::Physics, [&] { j.push_back("Later"); });
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{name, "Added"}));
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{name, "Added", "Added"}));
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

// An object made under a parent is placed there at once: not a root, in the parent's scene
// (here one that survives loads), active only as far as the parent is, and the transforms'
// hierarchy stamp moves as a reparenting would move it.
TEST(WorldLifecycle, AnObjectMadeUnderAParentTakesItsPlaceSceneAndActivity) {
    Journal j;
    World world;
    world.RegisterScene(1, "Next", [](World&) {});
    auto& holder = world.CreateGameObject("Holder");
    world.DontDestroyOnLoad(holder);
    holder.SetActive(false);
    const auto stamp = Transform::HierarchyStamp();
    auto& child = world.CreateGameObject("Child", &holder.GetTransform());
    child.AddComponent<Probe>(&j).recordFrames = false;

    EXPECT_NE(Transform::HierarchyStamp(), stamp);
    EXPECT_EQ(child.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_EQ(holder.GetTransform().ChildCount(), 1u);
    EXPECT_EQ(world.RootObjects(), (std::vector<GameObject*>{&holder}));
    EXPECT_EQ(child.SceneIndex(), -1);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    world.Tick(0.016);
    EXPECT_TRUE(j.empty());

    holder.SetActive(true);
    world.LoadSceneNow(1);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"Child.Awake", "Child.OnEnable", "Child.Start"}));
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

namespace {

// Overrides only the hooks it is told to, writing "Name.Hook" for each call.
class HookSubset : public Behaviour {
public:
    HookSubset(Journal* j, std::string name) : _j(j), _name(std::move(name)) {}
    void OnApplicationPause(bool) override { _j->push_back(_name + ".Pause"); }

protected:
    Journal* _j;
    std::string _name;
};
class UpdatesOnly : public HookSubset {
public:
    using HookSubset::HookSubset;
    void Update() override {
        _j->push_back(_name + ".Update");
        if (destroyAtOnce) GetWorld().DestroyImmediate(GetGameObject());
    }
    bool destroyAtOnce = false;
};
class LateUpdatesOnly : public HookSubset {
public:
    using HookSubset::HookSubset;
    void LateUpdate() override { _j->push_back(_name + ".LateUpdate"); }
};

}  // namespace

// Behaviours that leave a per-frame hook to the base are passed over from then on; the
// others keep their hooks in the order they were enabled, and every live one still hears
// the application's pause.
TEST(WorldLifecycle, PerFrameHooksReachOnlyTheBehavioursThatHaveThem) {
    Journal j;
    World world;
    auto& idle = world.CreateGameObject("Idle").AddComponent<HookSubset>(&j, "Idle");
    auto& early = world.CreateGameObject("Early").AddComponent<UpdatesOnly>(&j, "Early");
    world.CreateGameObject("Late").AddComponent<LateUpdatesOnly>(&j, "Late");
    world.CreateGameObject("After").AddComponent<UpdatesOnly>(&j, "After");
    for (int i = 0; i < 2; ++i) {
        world.Tick(0.016);
        EXPECT_EQ(j, (Journal{"Early.Update", "After.Update", "Late.LateUpdate"}));
        j.clear();
    }
    // Enabled again, a behaviour goes to the end of the order and keeps its hooks.
    early.SetEnabled(false);
    early.SetEnabled(true);
    idle.SetEnabled(false);
    idle.SetEnabled(true);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"After.Update", "Early.Update", "Late.LateUpdate"}));
    j.clear();
    world.SetApplicationPaused(true);
    EXPECT_EQ(j, (Journal{"Late.Pause", "After.Pause", "Early.Pause", "Idle.Pause"}));
    j.clear();

    // One that destroys itself at once in its Update costs the others nothing.
    early.destroyAtOnce = true;
    world.Tick(0.016);
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"After.Update", "Early.Update", "Late.LateUpdate", "After.Update", "Late.LateUpdate"}));
}

namespace {

// In its Update, switches another behaviour off and, when told, on again.
class Switcher : public HookSubset {
public:
    using HookSubset::HookSubset;
    void Update() override {
        _j->push_back(_name + ".Update");
        if (!other) return;
        other->SetEnabled(false);
        if (onAgain) other->SetEnabled(true);
    }
    Behaviour* other = nullptr;
    bool onAgain = false;
};
class EveryFrame : public HookSubset {
public:
    using HookSubset::HookSubset;
    void Update() override { _j->push_back(_name + ".Update"); }
    void LateUpdate() override { _j->push_back(_name + ".LateUpdate"); }
};

}  // namespace

// The pass calls the behaviours listed when it began: one switched off during it is passed
// over, and one switched on again during it waits for the next pass (its late hook comes
// the same frame), at the end of the order.
TEST(WorldLifecycle, SwitchedOffInAPassItIsPassedOverAndOnAgainItComesAtTheNextPass) {
    Journal j;
    World world;
    auto& switcher = world.CreateGameObject("Switcher").AddComponent<Switcher>(&j, "Switcher");
    auto& target = world.CreateGameObject("Target").AddComponent<EveryFrame>(&j, "Target");
    world.CreateGameObject("Last").AddComponent<EveryFrame>(&j, "Last");
    world.Tick(0.016);
    j.clear();
    switcher.other = &target;
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"Switcher.Update", "Last.Update", "Last.LateUpdate"}));
    j.clear();
    target.SetEnabled(true);
    switcher.onAgain = true;
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"Switcher.Update", "Last.Update", "Last.LateUpdate", "Target.LateUpdate"}));
    j.clear();
    switcher.other = nullptr;
    world.Tick(0.016);
    EXPECT_EQ(j, (Journal{"Switcher.Update", "Last.Update", "Target.Update", "Last.LateUpdate", "Target.LateUpdate"}));
}
