/*
 * Looks up components, type ids and world services by type. A small family of classes gives the
 * lookups exact types, a shared base and an interface to find. Ids must agree between the
 * compile-time and the typeid form and across threads, and services must be destroyed in reverse
 * order of creation.
 */
#include "engine/core/TypeId.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::World;

class Part : public Component {};
class Wheel final : public Part {};
class Spinning {
public:
    virtual ~Spinning() = default;
    virtual int Rate() const = 0;
};
// With two bases, the Spinning part need not lie at the address of the Component part, so a lookup
// has to adjust the pointer.
class Rotor final : public Part, public Spinning {
public:
    int Rate() const override { return 3; }
};
class Plain final : public Component {};

// Lookups by type compare ids and cache the answer per pair of types: a base, a final type,
// an interface beside Component, and the same objects asked again must all still be right.
TEST(TypeIdLookups, GetComponentFindsExactTypesBasesAndInterfacesAndSkipsTheRest) {
    World world;
    GameObject& object = world.CreateGameObject("Mill");
    Plain& plain = object.AddComponent<Plain>();
    Wheel& wheel = object.AddComponent<Wheel>();
    Rotor& rotor = object.AddComponent<Rotor>();
    // The second pass asks for pairs of types already answered once, so it reads the kept answers.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(object.GetComponent<Plain>(), &plain);
        EXPECT_EQ(object.GetComponent<Wheel>(), &wheel);
        EXPECT_EQ(object.GetComponent<Rotor>(), &rotor);
        // Wheel and Rotor both match; the one added first is given.
        EXPECT_EQ(object.GetComponent<Part>(), &wheel);
        EXPECT_EQ(object.GetComponents<Part>(), (std::vector<Part*>{&wheel, &rotor}));
        Spinning* spinning = object.GetComponent<Spinning>();
        ASSERT_EQ(spinning, static_cast<Spinning*>(&rotor));
        EXPECT_EQ(spinning->Rate(), 3);
    }
    GameObject& bare = world.CreateGameObject("Bare");
    bare.AddComponent<Plain>();
    EXPECT_EQ(bare.GetComponent<Part>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Spinning>(), nullptr);
}

TEST(TypeIdLookups, IdsAreOnePerTypeAndTheSameOnEveryThread) {
    const engine::TypeId here = engine::TypeIdOf<Wheel>();
    EXPECT_EQ(engine::RuntimeTypeId(typeid(Wheel)), here);
    EXPECT_NE(engine::TypeIdOf<Rotor>(), here);
    engine::TypeId there = 0;
    engine::TypeId runtimeThere = 0;
    std::thread other([&] {
        there = engine::TypeIdOf<Wheel>();
        runtimeThere = engine::RuntimeTypeId(typeid(Rotor));
    });
    // The join must come before the reads below, which would otherwise race with the thread's
    // writes.
    other.join();
    EXPECT_EQ(there, here);
    EXPECT_EQ(runtimeThere, engine::TypeIdOf<Rotor>());
}

struct Recorder {
    explicit Recorder(World&) {}
};
struct Watcher {
    // A service destroyed after another must not find the one already gone.
    explicit Watcher(World& w) : world(w) {}
    // Runs while the world is being torn down, so the lookup must cope with services already gone.
    ~Watcher() { sawRecorder = world.TryGet<Recorder>() != nullptr; }
    World& world;
    // Static, to outlive the watcher, and true at first, so that false proves the destructor ran.
    static inline bool sawRecorder = true;
};

TEST(TypeIdLookups, ServicesAreFoundByTypeAndGoInReverseOrderOfCreation) {
    {
        World world;
        // Created first and so destroyed last, when Recorder is already gone.
        world.Get<Watcher>();
        Recorder& recorder = world.Get<Recorder>();
        EXPECT_EQ(&world.Get<Recorder>(), &recorder);
        EXPECT_EQ(world.TryGet<Recorder>(), &recorder);
    }
    EXPECT_FALSE(Watcher::sawRecorder);
}

}  // namespace
