#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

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
