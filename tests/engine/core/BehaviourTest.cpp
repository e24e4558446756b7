#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;

namespace {

// A base that brackets every enabled span, and a subclass that overrides the
// ordinary hooks without calling the base: the brackets must still come.
class BracketBase : public Behaviour {
public:
    explicit BracketBase(Journal* j) : _j(j) {}

protected:
    void BeforeOnEnable() override { _j->push_back("BeforeOnEnable"); }
    void BeforeOnDisable() override { _j->push_back("BeforeOnDisable"); }
    Journal* _j;
};

class Bracketed : public BracketBase {
public:
    using BracketBase::BracketBase;
    void OnEnable() override { _j->push_back("OnEnable"); }
    void OnDisable() override { _j->push_back("OnDisable"); }
};

}  // namespace

TEST(BehaviourBrackets, ComeRightBeforeEveryEnableAndDisableWhateverSubclassesOverride) {
    Journal j;
    World world;
    auto& object = world.CreateGameObject("Bracketed");
    auto& b = object.AddComponent<Bracketed>(&j);
    b.SetEnabled(false);
    b.SetEnabled(true);
    object.SetActive(false);
    object.SetActive(true);
    world.DestroyImmediate(object);
    EXPECT_EQ(j, (Journal{"BeforeOnEnable", "OnEnable", "BeforeOnDisable", "OnDisable",     // created, disabled
                          "BeforeOnEnable", "OnEnable", "BeforeOnDisable", "OnDisable",     // enabled, deactivated
                          "BeforeOnEnable", "OnEnable", "BeforeOnDisable", "OnDisable"}));  // activated, destroyed
}

TEST(BehaviourBrackets, DestroyingADisabledBehaviourBracketsNothing) {
    Journal j;
    World world;
    auto& object = world.CreateGameObject("Bracketed");
    object.AddComponent<Bracketed>(&j).SetEnabled(false);
    j.clear();
    world.DestroyImmediate(object);
    EXPECT_TRUE(j.empty());
}

namespace {

// Does its work and sleeps; `Poke` gives it work and wakes it.
class Sleeper : public Behaviour {
public:
    Sleeper(Journal* j, std::string name) : _j(j), _name(std::move(name)) {}
    void Poke() {
        ++_work;
        WakeUpdates();
    }
    bool Asleep() const { return UpdatesAsleep(); }
    void Nap() { SleepUpdates(); }
    std::function<void()> onUpdate;
    void Update() override {
        _j->push_back(_name);
        if (onUpdate) onUpdate();
        _work = 0;
        SleepUpdates();
    }

private:
    Journal* _j;
    std::string _name;
    int _work = 0;
};

}  // namespace

// Asleep, a behaviour is passed over; woken, it is called again in the very frame, when its
// turn in the running Update pass is still to come, and not twice when it already had it.
TEST(BehaviourSleep, AWokenBehaviourIsCalledInTheSamePassWhenItsTurnIsYetToCome) {
    Journal j;
    World world;
    auto& first = world.CreateGameObject("First").AddComponent<Sleeper>(&j, "first");
    auto& second = world.CreateGameObject("Second").AddComponent<Sleeper>(&j, "second");
    auto& third = world.CreateGameObject("Third").AddComponent<Sleeper>(&j, "third");
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"first", "second", "third"}));
    EXPECT_TRUE(first.Asleep() && second.Asleep() && third.Asleep());
    j.clear();
    world.Tick(0.1);
    EXPECT_TRUE(j.empty()) << "all asleep";

    first.Poke();
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"first"})) << "woken between frames";
    j.clear();

    // Woken from inside the pass: the third's turn is to come, the first's has passed.
    second.Poke();
    second.onUpdate = [&] {
        third.Poke();
        first.Poke();
    };
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"second", "third"}));
    j.clear();
    second.onUpdate = nullptr;
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"first"})) << "the first in the next frame";

    // Disabled and enabled again, it stays asleep; destroyed asleep, nothing dangles.
    j.clear();
    third.SetEnabled(false);
    third.SetEnabled(true);
    world.Tick(0.1);
    EXPECT_TRUE(j.empty());
    third.Poke();
    world.DestroyImmediate(second.GetGameObject());
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"third"}));
}

// Within a pass, what happens to a behaviour before its turn decides whether it has it:
// put to sleep it is passed over, unless woken again; destroyed at once, it is gone.
TEST(BehaviourSleep, WhatHappensBeforeItsTurnInThePassDecidesWhetherItHasIt) {
    Journal j;
    World world;
    auto& first = world.CreateGameObject("First").AddComponent<Sleeper>(&j, "first");
    auto& second = world.CreateGameObject("Second").AddComponent<Sleeper>(&j, "second");
    auto& third = world.CreateGameObject("Third").AddComponent<Sleeper>(&j, "third");
    auto& fourth = world.CreateGameObject("Fourth").AddComponent<Sleeper>(&j, "fourth");
    world.Tick(0.1);
    j.clear();
    for (Sleeper* s : {&first, &second, &third, &fourth}) s->Poke();
    first.onUpdate = [&] {
        second.Nap();
        third.Nap();
        third.Poke();
        world.DestroyImmediate(fourth.GetGameObject());
    };
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"first", "third"}));
    first.onUpdate = nullptr;
    second.Poke();
    j.clear();
    world.Tick(0.1);
    EXPECT_EQ(j, (Journal{"second"}));
}
