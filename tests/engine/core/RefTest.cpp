/*
 * Destroys objects and components and checks what refs to them read afterwards. Destroy only marks
 * its target and the next Tick removes it, while DestroyImmediate acts within the call. Probes
 * write the names of their hooks into a shared Journal, which shows the order of events.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Probe;

namespace {

// Nothing in here empties the refs; they must read none by themselves, also inside a vector, which
// keeps its length.
class Holder : public Behaviour {
public:
    Ref<GameObject> field;
    std::vector<Ref<Probe>> list;
};

}  // namespace

TEST(Destruction, TakesEffectAtTheEndOfTheFrameAndEveryRefReadsNone) {
    Journal j;
    World world;
    auto& holder = world.CreateGameObject("Holder").AddComponent<Holder>();
    auto& victim = world.CreateGameObject("Victim");
    auto& probe = victim.AddComponent<Probe>(&j);
    probe.recordFrames = false;
    auto& survivor = world.CreateGameObject("Survivor").AddComponent<Probe>(&j);
    survivor.recordFrames = false;
    holder.field = &victim;
    holder.list = {Ref<Probe>(probe), Ref<Probe>(survivor)};

    world.Destroy(victim);
    EXPECT_TRUE(holder.field);  // still there until the frame ends
    EXPECT_TRUE(victim.IsBeingDestroyed());
    // Drops what creation wrote, so the comparison below covers the Tick alone.
    j.clear();
    world.Tick(0.016);

    EXPECT_FALSE(holder.field);
    EXPECT_EQ(holder.field, nullptr);
    EXPECT_FALSE(holder.list[0]);
    EXPECT_TRUE(holder.list[1]);
    // It still lives through the frame in which it was marked, Start included.
    EXPECT_EQ(j, (Journal{"Victim.Start", "Survivor.Start", "Victim.OnDisable", "Victim.OnDestroy"}));
}

TEST(Destruction, DestroyingAParentDestroysItsChildrenAndImmediateFormActsAtOnce) {
    World world;
    auto& parent = world.CreateGameObject("Parent");
    auto& child = world.CreateGameObject("Child", &parent.GetTransform());
    // Taken before the destruction, as the plain references dangle after it and only a Ref can
    // still be asked.
    Ref<GameObject> childRef(child);
    Ref<Transform> childTransform(child.GetTransform());
    world.DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childTransform);
    EXPECT_TRUE(world.RootObjects().empty());
}

TEST(Destruction, AComponentCanBeDestroyedAloneButNotATransform) {
    Journal j;
    World world;
    auto& g = world.CreateGameObject("G");
    auto& p = g.AddComponent<Probe>(&j);
    Ref<Probe> ref(p);
    world.Destroy(p);
    world.Tick(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.GetComponent<Probe>(), nullptr);
    EXPECT_THROW(world.Destroy(g.GetTransform()), std::invalid_argument);
}

TEST(Destruction, ASlotReusedByANewObjectDoesNotReviveOldRefs) {
    World world;
    auto& first = world.CreateGameObject("First");
    Ref<GameObject> old(first);
    world.DestroyImmediate(first);
    auto& second = world.CreateGameObject("Second");
    // Even in a reused slot the new object has another id than the old ref carries; with equal ids
    // that ref would read as alive.
    EXPECT_FALSE(old);
    EXPECT_NE(old.Id(), second.Id());
}
