/*
 * Builds small worlds of box and sphere colliders, changes them through transforms, flags,
 * parents, layers or destruction, and checks which trigger contacts begin and end, on which step
 * and in which order. Recorder components turn the enter and exit callbacks into text lines in one
 * shared journal, which a test empties before a change and compares as a whole after it. Most
 * changes are noticed only at the next world tick, while switching a collider off or destroying it
 * at once must write its exits before any tick. Larger families run as parameter tables over one
 * test body, and a randomised crowd is checked against a plain overlap test of every pair.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Probe.h"

using namespace engine;
using testing_support::Journal;

namespace {

// Writes "Label.Enter(OtherObject)" and "Label.Exit(OtherObject)".
class Recorder : public Behaviour {
public:
    // The journal is borrowed, so it has to outlive the recorder and any callback made during the
    // world's teardown.
    Recorder(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    void OnTriggerEnter(Collider& other) override {
        _journal->push_back(_label + ".Enter(" + other.GetGameObject().Name() + ")");
        // Overwritten by each begin, so it describes the latest partner only.
        otherWasTrigger = other.IsTrigger();
        // Runs after the line is written, so whatever the hook sets off lands behind this enter in
        // the journal.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        _journal->push_back(_label + ".Exit(" + other.GetGameObject().Name() + ")");
    }

    // Empty unless a test sets it. It lets a test change the world in the middle of the reporting
    // of contacts.
    std::function<void(Collider&)> onEnter;
    bool otherWasTrigger = false;

private:
    Journal* _journal;
    std::string _label;
};

class Triggers : public ::testing::Test {
protected:
    // An object with a unit box and a recorder named after it.
    BoxCollider& Piece(const char* name, glm::vec3 position, bool trigger, Transform* parent = nullptr) {
        // The object is placed before its collider is added, so a piece is never seen at the
        // origin first. The creation order of pieces matters to the tests, because it decides the
        // order of the expected lines.
        auto& object = world.CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetTrigger(trigger);
        object.AddComponent<Recorder>(&journal, name);
        return box;
    }
    // The journal entries since the last call.
    Journal Take() {
        // A moved-from vector is valid but its content is unspecified, so the clear below is what
        // guarantees that the next call starts from nothing.
        Journal out = std::move(journal);
        journal.clear();
        return out;
    }
    // Advances the whole world by one frame of 1/60 s. The tests count on exactly one physics step
    // happening in it.
    void Tick() { world.Tick(1.0 / 60); }

    Journal journal;  // before the world: teardown reports the last ends into it
    World world;
};

// Two unit boxes overlap on an axis while their centres are less than 1 apart, so 50 is well clear
// of a zone at the origin.
const glm::vec3 kFar{50, 0, 0};
// Half a box away from the origin, so a piece here overlaps a zone at the origin by 0.5 on x. Its
// negation does the same from the other side.
const glm::vec3 kInside{0.5f, 0, 0};

TEST_F(Triggers, MovingInAndOutBeginsAndEndsOnceEachOnBothSides) {
    Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kFar, false);
    Tick();
    EXPECT_EQ(Take(), Journal{});

    car.GetTransform().SetPosition(kInside);
    EXPECT_EQ(Take(), Journal{});  // seen at the next step
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
    // The centres are 0.9 apart on x and 0.2 on y, both below 1, so the same contact goes on. It
    // must not be reported again, although the car moved.
    car.GetTransform().SetPosition({0.9f, 0.2f, 0});  // still overlapping
    Tick();
    Tick();
    EXPECT_EQ(Take(), Journal{});

    car.GetTransform().SetPosition(kFar);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Exit(Car)", "Car.Exit(Zone)"}));
    Tick();
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(world.Get<Physics>().ContactCount(), 0u);
}

// A contact that rests for many steps is still ended by a turn that leaves the boxes'
// bounds overlapping but the boxes apart, and begun again by the turn back.
TEST_F(Triggers, ARestingContactEndsAndBeginsAgainWhenThePartnerTurnsOutAndBackIn) {
    Piece("Zone", {0, 0, 0}, true);
    // At 0.95 on both axes the boxes share only a corner 0.05 wide, which makes the contact
    // sensitive to a turn in place.
    auto& car = Piece("Car", {0.95f, 0.95f, 0}, false);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(Take(), Journal{});
    // Along the diagonal the car's centre is 0.95 * 1.414 = 1.34 away. The zone's corner reaches
    // 0.71 and the turned car's flat side 0.5, together 1.21, so a gap of 0.13 opens. The car's
    // bounds still start at 0.95 - 0.71 = 0.24 on x and y, inside the zone's 0.5, so a test of
    // bounds alone would keep the contact.
    car.GetTransform().SetLocalEulerAngles({0, 0, 45});  // a diamond: its corner no longer reaches the zone
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Exit(Car)", "Car.Exit(Zone)"}));
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(Take(), Journal{});
    car.GetTransform().SetLocalEulerAngles({0, 0, 0});
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
}

// One way for the car to leave the zone, with an optional way back. The name becomes part of the
// test's name, so it has to be unique and made of characters that are valid in an identifier.
struct Ending {
    const char* name;
    std::function<void(World&, Collider& car, Transform& holder)> act;
    // True when the exits may appear only after the next tick, which covers plain moves as well as
    // deferred destruction. False demands them in the journal as soon as act returns.
    bool atEndOfFrame;  // the world's deferred destruction
    // Left null where nothing brings the car back. After a case that destroys the car its
    // reference is dead, so such a case cannot have an undo that uses it.
    std::function<void(World&, Collider& car, Transform& holder)> undo;
};

class TriggerEndings : public Triggers, public ::testing::WithParamInterface<Ending> {};

// Every way of leaving ends the contact exactly once, on both sides; coming back begins it again.
TEST_P(TriggerEndings, EndTheContactOnceOnBothSides) {
    const Ending& ending = GetParam();
    Piece("Zone", {0, 0, 0}, true);
    auto& holder = world.CreateGameObject("Holder").GetTransform();
    // The holder sits at the origin, so the car's local and world places are both 0.5 on x. The
    // cases that reparent or move the holder rely on this.
    auto& car = Piece("Car", kInside, false, &holder);
    Tick();
    ASSERT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));

    ending.act(world, car, holder);
    if (ending.atEndOfFrame) {
        // Nothing may be reported early: the car is still there, or its move still unseen, until
        // the tick.
        EXPECT_EQ(Take(), Journal{});
        Tick();
    }
    EXPECT_EQ(Take(), (Journal{"Zone.Exit(Car)", "Car.Exit(Zone)"}));
    // Two more steps show that an end already reported, perhaps outside a step, is not found a
    // second time by the step.
    Tick();
    Tick();
    EXPECT_EQ(Take(), Journal{});

    if (!ending.undo) return;
    ending.undo(world, car, holder);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerEndings,
    ::testing::Values(
        Ending{"DisablingTheCollider", [](World&, Collider& car, Transform&) { car.SetEnabled(false); }, false,
               [](World&, Collider& car, Transform&) { car.SetEnabled(true); }},
        Ending{"DeactivatingItsObject", [](World&, Collider& car, Transform&) { car.GetGameObject().SetActive(false); },
               false, [](World&, Collider& car, Transform&) { car.GetGameObject().SetActive(true); }},
        Ending{"DeactivatingAnAncestor",
               [](World&, Collider&, Transform& holder) { holder.GetGameObject().SetActive(false); }, false,
               [](World&, Collider&, Transform& holder) { holder.GetGameObject().SetActive(true); }},
        Ending{"ReparentingUnderAnInactiveObject",
               [](World& w, Collider& car, Transform&) {
                   // The shelf is inactive before the car is hung under it, and this form of
                   // SetParent keeps the world place. The car therefore does not move, and the
                   // exit comes from the inactive ancestor alone.
                   auto& shelf = w.CreateGameObject("Shelf");
                   shelf.SetActive(false);
                   car.GetTransform().SetParent(&shelf.GetTransform());
               },
               false, nullptr},
        Ending{"DestroyingItsObject", [](World& w, Collider& car, Transform&) { w.Destroy(car.GetGameObject()); }, true,
               nullptr},
        Ending{"DestroyingAnAncestor",
               [](World& w, Collider&, Transform& holder) { w.Destroy(holder.GetGameObject()); }, true, nullptr},
        Ending{"DestroyingTheColliderAtOnce", [](World& w, Collider& car, Transform&) { w.DestroyImmediate(car); },
               false, nullptr},
        Ending{"ReparentingItAway",
               [](World& w, Collider& car, Transform&) {
                   auto& depot = w.CreateGameObject("Depot").GetTransform();
                   depot.SetPosition(kFar);
                   // Passing false keeps the local place, so the car's 0.5 is now counted from the
                   // depot and it lands at 50.5 on x. This is a move rather than a switching off,
                   // hence the wait for the tick.
                   car.GetTransform().SetParent(&depot, false);
               },
               true, [](World&, Collider& car, Transform& holder) { car.GetTransform().SetParent(&holder, false); }},
        Ending{"MovingItsParentAway", [](World&, Collider&, Transform& holder) { holder.SetPosition(kFar); }, true,
               [](World&, Collider&, Transform& holder) {
                   // The car kept its local 0.5 all along, so putting the holder back at the
                   // origin is enough to bring it into the zone again.
                   holder.SetPosition({0, 0, 0});
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs of colliders that did not change are not searched again: a change to one
// collider of a resting crowd must still be seen, and only its own pairs may change.
struct RestingChange {
    const char* name;
    std::function<void(World&, BoxCollider& zone, BoxCollider& car)> act;
    // The complete journal of the one step after the change. Contacts that should survive are
    // checked by their absence from it.
    Journal expected;
};

class RestingChanges : public Triggers, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(RestingChanges, AreSeenAtTheNextStep) {
    const RestingChange& change = GetParam();
    // The four pieces rest in five contacts: the zone with the car, the stand and the post, and
    // the post with the car and the stand. The car and the stand overlap too, but both are solid,
    // so they have none until one becomes a trigger.
    auto& zone = Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", {0.9f, 0, 0}, false);
    Piece("Stand", {0.2f, 0, 0}, false);  // rests in the zone throughout
    Piece("Post", {0, 0.5f, 0}, true);    // a second trigger, overlapping all three
    Tick();
    // Drops the begins of the setup, so that only the change under test can show up later.
    Take();
    for (int i = 0; i < 3; ++i) Tick();
    ASSERT_EQ(Take(), Journal{});

    change.act(world, zone, car);
    Tick();
    EXPECT_EQ(Take(), change.expected);
    // The change must be used up by one step. A collider left marked as changed must not produce
    // its lines again.
    Tick();
    EXPECT_EQ(Take(), Journal{});
}

// The shrunken car spans 0.85 to 0.95 on x and so clears the zone and the post, which both end at
// 0.5. When the zone stops being a trigger it loses the solid car and stand but keeps the post,
// which is a trigger itself. When the car becomes one, its pair with the stand starts to count,
// while its pairs with the zone and the post were contacts already.
INSTANTIATE_TEST_SUITE_P(
    Physics, RestingChanges,
    ::testing::Values(RestingChange{"TheCarShrinksAway",
                                    [](World&, BoxCollider&, BoxCollider& car) { car.SetSize(glm::vec3(0.1f)); },
                                    {"Zone.Exit(Car)", "Car.Exit(Zone)", "Car.Exit(Post)", "Post.Exit(Car)"}},
                      RestingChange{"TheCarsCentreMovesOut",
                                    [](World&, BoxCollider&, BoxCollider& car) { car.SetCenter(kFar); },
                                    {"Zone.Exit(Car)", "Car.Exit(Zone)", "Car.Exit(Post)", "Post.Exit(Car)"}},
                      RestingChange{"TheZoneStopsBeingATrigger",
                                    [](World&, BoxCollider& zone, BoxCollider&) { zone.SetTrigger(false); },
                                    {"Zone.Exit(Car)", "Car.Exit(Zone)", "Zone.Exit(Stand)", "Stand.Exit(Zone)"}},
                      RestingChange{"TheCarBecomesATrigger",
                                    [](World&, BoxCollider&, BoxCollider& car) { car.SetTrigger(true); },
                                    {"Car.Enter(Stand)", "Stand.Enter(Car)"}},
                      RestingChange{"TheCarTakesALayerTheZoneIgnores",
                                    [](World& w, BoxCollider&, BoxCollider& car) {
                                        // The other pieces all stay on layer 0, so this rule parts
                                        // the car from the post as well as from the zone, and both
                                        // ends are expected. The rule alone changes nothing yet,
                                        // as no piece is on layer 5.
                                        w.Get<Physics>().Layers().SetCollide(0, 5, false);
                                        car.GetGameObject().SetLayer(5);
                                    },
                                    {"Zone.Exit(Car)", "Car.Exit(Zone)", "Car.Exit(Post)", "Post.Exit(Car)"}},
                      RestingChange{"TheZoneAndTheCarJoinOneBody",
                                    [](World& w, BoxCollider& zone, BoxCollider& car) {
                                        // The new parent is at the origin and both pieces keep
                                        // their world places, so they still overlap. Their contact
                                        // ends only because colliders of one body do not meet. The
                                        // post is outside the body and keeps its contacts with
                                        // both, so it reports nothing.
                                        auto& body = w.CreateGameObject("Body");
                                        body.AddComponent<Rigidbody>();
                                        zone.GetTransform().SetParent(&body.GetTransform());
                                        car.GetTransform().SetParent(&body.GetTransform());
                                    },
                                    {"Zone.Exit(Car)", "Car.Exit(Zone)"}},
                      RestingChange{"BothTriggersMoveTogether",
                                    [](World&, BoxCollider& zone, BoxCollider&) {
                                        // The zone is now 0.3 from the post and 0.2 from the car
                                        // and the stand on y, all still below 1. Its pairs are
                                        // looked at again, but no contact may end or begin.
                                        zone.GetTransform().SetPosition({0, 0.2f, 0});
                                    },
                                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A step looks only at colliders whose placement or fields changed since the last one, so
// every way a collider can come to rest somewhere else must reach it. Each case starts with
// the car far from the zone under two holders, resting for a few steps, and brings it in.
struct Arrival {
    const char* name;
    // holder: the car's parent, at 25 on x; grand: the holder's parent, at 25 on x; the car
    // sits at 0 in the holder, so at 50 in the world.
    std::function<void(World&, BoxCollider& car, Transform& holder, Transform& grand)> act;
};

class Arrivals : public Triggers, public ::testing::WithParamInterface<Arrival> {};

TEST_P(Arrivals, AreSeenAtTheVeryNextStep) {
    Piece("Zone", {0, 0, 0}, true);
    Piece("Stand", {0.2f, 0, 0}, false);  // rests in the zone throughout
    auto& grand = world.CreateGameObject("Grand").GetTransform();
    grand.SetPosition({25, 0, 0});
    auto& holder = world.CreateGameObject("Holder", &grand).GetTransform();
    holder.SetLocalPosition({25, 0, 0});
    // SetPosition works in world space, so under a holder at 25 + 25 = 50 the car gets a local
    // place of 0. Every case that moves an ancestor depends on that zero.
    auto& car = Piece("Car", kFar, false, &holder);
    Tick();
    Take();
    for (int i = 0; i < 3; ++i) Tick();
    // The quiet steps let the car settle, so a case cannot pass just because the car is still new
    // to the physics.
    ASSERT_EQ(Take(), Journal{});

    GetParam().act(world, car, holder, grand);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
    Tick();
    EXPECT_EQ(Take(), Journal{});
}

// Each case ends with the car's box over the zone while the stand's contact stays untouched. The
// last two leave the car at 50: a centre of -50 brings its box back to 0, and a size of 101
// reaches 50.5 to each side, from -0.5 to 100.5 on x, which covers the whole zone.
INSTANTIATE_TEST_SUITE_P(
    Physics, Arrivals,
    ::testing::Values(Arrival{"ItsOwnMove", [](World&, BoxCollider& car, Transform&,
                                               Transform&) { car.GetTransform().SetPosition(kInside); }},
                      Arrival{"ItsParentsMove",
                              [](World&, BoxCollider&, Transform& holder, Transform&) {
                                  // The grand stays at 25, so the holder and the car in it come to
                                  // 25 - 25 = 0. The car's own transform is never written, so the
                                  // change has to travel down the hierarchy.
                                  holder.SetLocalPosition({-25, 0, 0});
                              }},
                      Arrival{"ItsGrandparentsMove",
                              [](World&, BoxCollider&, Transform&, Transform& grand) {
                                  // Two levels up: the grand at -25 plus the holder's local 25
                                  // puts the car at 0.
                                  grand.SetPosition({-25, 0, 0});
                              }},
                      Arrival{
                          "ItsGrandparentsTurn",
                          [](World&, BoxCollider&, Transform&, Transform& grand) {
                              grand.SetPosition({0, 0, 0});  // then the holder is at 25, and the turn brings it to -25
                              // After the last line the grand is at 25 and its half turn points
                              // the holder's 25 the other way, so the car ends at 25 - 25 = 0.
                              grand.SetLocalEulerAngles({0, 180, 0});
                              grand.Translate({-25, 0, 0});  // in its own turned axes: to 25 in the world
                          }},
                      Arrival{"ItsGrandparentsScale",
                              [](World&, BoxCollider&, Transform&, Transform& grand) {
                                  grand.SetPosition({0, 0, 0});
                                  grand.SetLocalScale(glm::vec3(0.01f));  // the car at 0.25, a hundredth of a box
                              }},
                      Arrival{"AReparentingThatKeepsItsLocalPlace",
                              [](World&, BoxCollider& car, Transform&, Transform&) {
                                  car.GetTransform().SetParent(nullptr, false);  // at 0 in the world
                              }},
                      Arrival{"AReparentingUnderAHolderInside",
                              [](World& w, BoxCollider& car, Transform&, Transform&) {
                                  auto& inside = w.CreateGameObject("Inside").GetTransform();
                                  inside.SetPosition(kInside);
                                  // The car's local place is 0, so it takes over the new holder's
                                  // place at 0.5 on x.
                                  car.GetTransform().SetParent(&inside, false);
                              }},
                      Arrival{"ATeleportWhileItsObjectIsInactive",
                              [](World&, BoxCollider& car, Transform&, Transform&) {
                                  // The object is active both before and after, so by the time of
                                  // the step only its place differs. A move made while inactive
                                  // must not be lost when it becomes active again.
                                  car.GetGameObject().SetActive(false);
                                  car.GetTransform().SetPosition(kInside);
                                  car.GetGameObject().SetActive(true);
                              }},
                      Arrival{"AMoveWhileItsHolderIsInactive",
                              [](World&, BoxCollider&, Transform& holder, Transform&) {
                                  holder.GetGameObject().SetActive(false);
                                  // Here the move happens above the car while the whole branch is
                                  // inactive, so coming back has to pick up the new place of
                                  // descendants too.
                                  holder.SetLocalPosition({-25, 0, 0});
                                  holder.GetGameObject().SetActive(true);
                              }},
                      Arrival{"AMoveWhileTheColliderIsDisabled",
                              [](World&, BoxCollider& car, Transform&, Transform&) {
                                  // The same demand for the collider's own switch: the object
                                  // stays active, and the collider must not come back with the
                                  // place it had when it was switched off.
                                  car.SetEnabled(false);
                                  car.GetTransform().SetPosition(kInside);
                                  car.SetEnabled(true);
                              }},
                      Arrival{"ItsCentreSetOntoTheZone",
                              [](World&, BoxCollider& car, Transform&, Transform&) { car.SetCenter(-kFar); }},
                      Arrival{"ItsSizeGrownOverTheZone",
                              [](World&, BoxCollider& car, Transform&, Transform&) { car.SetSize(glm::vec3(101)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A move queued for the next step whose collider goes first leaves nothing behind to read.
TEST_F(Triggers, AMovedColliderDestroyedBeforeTheStepIsForgotten) {
    Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kFar, false);
    auto& other = Piece("Other", kFar, false);
    Transform& otherPlace = other.GetTransform();
    Tick();
    // Both moves are made without a tick, so they are still waiting for the step when the
    // colliders go.
    car.GetTransform().SetPosition(kInside);
    otherPlace.SetPosition(kInside);
    world.DestroyImmediate(car.GetGameObject());
    world.DestroyImmediate(other);  // the collider alone; its object stays and moves again
    // Moving an object whose collider is gone must not put that collider back among the changed
    // ones.
    otherPlace.SetPosition(-kInside);
    for (int i = 0; i < 600; ++i) world.CreateGameObject("Filler");  // the pools hand the blocks out again
    Tick();
    // Neither collider was ever reported inside the zone, so there is no exit to expect either.
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(world.Get<Physics>().ContactCount(), 0u);
}

// A ray cast brings the shapes of changed colliders up to date between steps; the step
// after it must still read what else changed on them.
TEST_F(Triggers, WhatARayCastLooksAtBetweenStepsIsStillSeenByTheStep) {
    Piece("Stand", {0, 0, 0}, false);
    auto& car = Piece("Car", kFar, false);
    Tick();
    // The stand is solid, so the contact can begin only if the step notices both this flag and the
    // move below.
    car.SetTrigger(true);
    car.GetTransform().SetPosition(kInside);
    // The ray runs straight down at x = 0.5, through the middle of the car's new box. The
    // assertion only makes sure that the cast hit something.
    ASSERT_TRUE(world.Get<Physics>().Raycast({{0.5f, 5, 0}, {0, -1, 0}}).has_value());
    Tick();
    EXPECT_EQ(Take(), (Journal{"Stand.Enter(Car)", "Car.Enter(Stand)"}));
}

// Of two colliders on one object, the one left still follows the object.
TEST_F(Triggers, TheColliderLeftOnAnObjectStillFollowsItsMoves) {
    Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kFar, false);
    auto& second = car.GetGameObject().AddComponent<BoxCollider>();
    Tick();
    // Only one of two identical boxes goes. The object's link to its remaining collider has to
    // survive, or the move below would pass unnoticed.
    world.DestroyImmediate(second);
    car.GetTransform().SetPosition(kInside);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
}

TEST_F(Triggers, DisablingTheTriggerSideEndsItsContactsToo) {
    auto& zone = Piece("Zone", {0, 0, 0}, true);
    Piece("A", kInside, false);
    Piece("B", -kInside, false);
    Tick();
    Take();
    zone.SetEnabled(false);
    // There is no tick in between: the exits come from SetEnabled itself. They go pair by pair in
    // creation order, with the zone first in each pair because it was made first.
    EXPECT_EQ(Take(), (Journal{"Zone.Exit(A)", "A.Exit(Zone)", "Zone.Exit(B)", "B.Exit(Zone)"}));
    Tick();
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(Triggers, LayersThatDoNotCollideHaveNoContacts) {
    auto& layers = world.Get<Physics>().Layers();
    auto& zone = Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kInside, false);
    zone.GetGameObject().SetLayer(8);
    car.GetGameObject().SetLayer(9);
    layers.SetCollide(8, 9, false);
    Tick();
    EXPECT_EQ(Take(), Journal{});

    // The layers are named in reverse order on purpose, since the rule for 8 and 9 is one and the
    // same. The colliders do not change here, so the step has to notice the changed rule by
    // itself.
    layers.SetCollide(9, 8, true);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
    layers.SetCollide(8, 9, false);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Exit(Car)", "Car.Exit(Zone)"}));
    // Moving to a layer that collides brings the contact back.
    car.GetGameObject().SetLayer(0);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
}

TEST_F(Triggers, TwoSolidCollidersNeverMakeAContact) {
    Piece("A", {0, 0, 0}, false);
    Piece("B", kInside, false);
    Tick();
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(Triggers, TwoTriggersEachHearOnce) {
    Piece("A", {0, 0, 0}, true);
    Piece("B", kInside, true);
    Tick();
    // Either trigger would be enough for the contact, yet the pair counts once and each side gets
    // a single enter.
    EXPECT_EQ(Take(), (Journal{"A.Enter(B)", "B.Enter(A)"}));
}

TEST_F(Triggers, EachSideCanTellWhichOneIsTheTrigger) {
    auto& zone = Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kInside, false);
    Tick();
    // Each recorder notes the flag of its partner, not its own, so the solid car holds true and
    // the zone false.
    EXPECT_TRUE(car.GetComponent<Recorder>()->otherWasTrigger);
    EXPECT_FALSE(zone.GetComponent<Recorder>()->otherWasTrigger);
}

// A car's shell under its body meets a station's parking zone under the station's body.
TEST_F(Triggers, TheBodysObjectHearsTheContactsOfItsCollidersBelow) {
    auto& station = world.CreateGameObject("Station");
    station.AddComponent<Rigidbody>();
    station.AddComponent<Recorder>(&journal, "Station");
    auto& zone = Piece("Zone", {0, 0, 0}, true, &station.GetTransform());
    auto& car = world.CreateGameObject("Car");
    auto& carBody = car.AddComponent<Rigidbody>();
    car.AddComponent<Recorder>(&journal, "Car");
    car.GetTransform().SetPosition(kFar);
    auto& shell = world.CreateGameObject("Shell", &car.GetTransform());
    // The shell has no recorder, so its side of the contact can be heard only through the car's
    // object, which carries the body.
    auto& shellBox = shell.AddComponent<BoxCollider>();

    EXPECT_EQ(shellBox.AttachedRigidbody(), &carBody);
    EXPECT_EQ(zone.AttachedRigidbody(), station.GetComponent<Rigidbody>());
    car.GetTransform().SetPosition(kInside);
    Tick();
    // The collider's own object hears first and the object of its body after it. Both are told of
    // the shell, the collider that touched, and not of the car above it. The zone's side leads
    // because the zone was made first.
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Shell)", "Station.Enter(Shell)", "Car.Enter(Zone)"}));
}

TEST_F(Triggers, CollidersOfOneBodyNeverTouchEachOther) {
    auto& piece = world.CreateGameObject("Piece");
    piece.AddComponent<Rigidbody>();
    piece.AddComponent<BoxCollider>();
    // Its centre is 0.5 from the solid box of the same body, so the two overlap and only the
    // shared body keeps them apart.
    Piece("ContactArea", kInside, true, &piece.GetTransform());
    // Nor do two colliders of one object without a body.
    auto& post = world.CreateGameObject("Post");
    post.GetTransform().SetPosition({0, 20, 0});
    post.AddComponent<BoxCollider>();
    post.AddComponent<BoxCollider>().SetTrigger(true);
    Tick();
    EXPECT_EQ(Take(), Journal{});

    // This box overlaps the contact area, 0.3 away, and the piece's own box, 0.8 away. The second
    // pair is solid on both sides, so a single contact begins, which also shows that the area does
    // work for outsiders.
    Piece("Other", {0.8f, 0, 0}, false);
    Tick();
    EXPECT_EQ(Take(), (Journal{"ContactArea.Enter(Other)", "Other.Enter(ContactArea)"}));
}

TEST_F(Triggers, EndsComeBeforeBeginsAndPairsFollowCreationOrder) {
    Piece("Zone", {0, 0, 0}, true);
    auto& a = Piece("A", kFar, false);
    auto& b = Piece("B", kFar, false);
    auto& c = Piece("C", kInside, false);
    Tick();
    Take();
    // In one step: B and A arrive (B moved first), C leaves.
    b.GetTransform().SetPosition(kInside);
    a.GetTransform().SetPosition(kInside);
    c.GetTransform().SetPosition(kFar);
    Tick();
    // C's end leads although C moved last, and A comes before B although B moved first. The order
    // depends on creation and not on the moves, so it can be predicted.
    EXPECT_EQ(Take(), (Journal{"Zone.Exit(C)", "C.Exit(Zone)", "Zone.Enter(A)", "A.Enter(Zone)", "Zone.Enter(B)",
                               "B.Enter(Zone)"}));
}

// The parking case: a car that switches its own collider and the zone's off on entering.
TEST(TriggerHooks, AHookThatSwitchesCollidersOffGetsTheEndsAfterEverySideHeardTheBegin) {
    // The side made first hears first. With the car first, its hook switches both colliders off
    // before the zone has heard anything; with the zone first, the zone has already been told.
    for (bool carFirst : {false, true}) {
        SCOPED_TRACE(carFirst);
        World local;
        Journal j;
        auto make = [&](const char* name, glm::vec3 p, bool trigger) -> BoxCollider& {
            auto& o = local.CreateGameObject(name);
            o.GetTransform().SetPosition(p);
            auto& box = o.AddComponent<BoxCollider>();
            box.SetTrigger(trigger);
            o.AddComponent<Recorder>(&j, name);
            return box;
        };
        BoxCollider* car = nullptr;
        if (carFirst) car = &make("Car", kFar, false);
        make("Zone", {0, 0, 0}, true);
        if (!carFirst) car = &make("Car", kFar, false);
        // The hook captures the pointer variable by reference and runs only during the second
        // tick, when it has long been set.
        car->GetComponent<Recorder>()->onEnter = [&](Collider& other) {
            // Outside a hook this would write the exits at once. Here they wait until the zone has
            // had its enter, so no side hears an end before its begin. Switching off the second
            // collider must not end the same contact twice.
            car->SetEnabled(false);
            other.SetEnabled(false);
        };
        local.Tick(0.016);
        car->GetTransform().SetPosition(kInside);
        local.Tick(0.016);
        Journal expected = carFirst ? Journal{"Car.Enter(Zone)", "Zone.Enter(Car)", "Car.Exit(Zone)", "Zone.Exit(Car)"}
                                    : Journal{"Zone.Enter(Car)", "Car.Enter(Zone)", "Zone.Exit(Car)", "Car.Exit(Zone)"};
        EXPECT_EQ(j, expected);
        EXPECT_EQ(local.Get<Physics>().ContactCount(), 0u);
    }
}

TEST_F(Triggers, ABeginWhoseColliderWasSwitchedOffByAnEarlierHookIsNeverReported) {
    Piece("Zone", {0, 0, 0}, true);
    auto& a = Piece("A", kFar, false);
    auto& b = Piece("B", kFar, false);
    // The step finds both pairs and reports A's first, as A was made first. The hook then switches
    // B off while its begin is still waiting. B's pair stays silent altogether, without an enter
    // and without a later exit.
    a.GetComponent<Recorder>()->onEnter = [&](Collider&) { b.SetEnabled(false); };
    a.GetTransform().SetPosition(kInside);
    b.GetTransform().SetPosition(kInside);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(A)", "A.Enter(Zone)"}));
}

TEST_F(Triggers, DisabledBehavioursStillHearSoTheirCountsStayRight) {
    Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kFar, false);
    // This switches off the recorder and not the collider, so the contact itself is untouched. A
    // behaviour that counts enters and exits would drift if it missed one of them while disabled.
    car.GetComponent<Recorder>()->SetEnabled(false);
    car.GetTransform().SetPosition(kInside);
    Tick();
    EXPECT_EQ(Take(), (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
}

TEST_F(Triggers, SpheresMeetBoxesAndSpheres) {
    auto& ball = world.CreateGameObject("Ball");
    ball.AddComponent<SphereCollider>().SetTrigger(true);
    ball.AddComponent<Recorder>(&journal, "Ball");
    auto& marble = world.CreateGameObject("Marble");
    marble.GetTransform().SetPosition({0.99f, 0, 0});
    marble.AddComponent<SphereCollider>();
    auto& corner = world.CreateGameObject("Corner");
    corner.GetTransform().SetPosition({0.8f, 0.8f, 0});  // its corner is 0.42 from the ball's centre
    corner.AddComponent<BoxCollider>();
    auto& beyond = world.CreateGameObject("Beyond");
    beyond.GetTransform().SetPosition({0, 0, 1.01f});  // spheres 1.01 apart, radii 0.5 each
    beyond.AddComponent<SphereCollider>();
    Tick();
    // The marble is 0.99 away, less than the two radii together. The corner box's nearest point is
    // (0.3, 0.3), within the ball's 0.5. The marble and the corner are both solid and make no
    // contact with each other, and only the ball has a recorder, hence two lines.
    EXPECT_EQ(Take(), (Journal{"Ball.Enter(Marble)", "Ball.Enter(Corner)"}));
}

TEST_F(Triggers, SteppingFromInsideAHookIsRefused) {
    Piece("Zone", {0, 0, 0}, true);
    auto& car = Piece("Car", kInside, false);
    // The hook runs while the outer step is still reporting, and the exception has to pass through
    // it and out of Tick.
    car.GetComponent<Recorder>()->onEnter = [&](Collider&) { world.Get<Physics>().Step(); };
    EXPECT_THROW(Tick(), std::logic_error);
}

// A crowd where a few colliders move each step, now and then one is switched off or on
// between steps: the contacts heard always match a test of every pair alone, whether the
// step found the same pairs again or new ones.
TEST_F(Triggers, AMovingCrowdHearsWhatATestOfEveryPairFinds) {
    // The fixed seed repeats the same crowd and moves on each run, so a failing step can be
    // reproduced.
    Random random(5);
    std::vector<BoxCollider*> pieces;
    std::vector<std::string> names;
    pieces.reserve(24);
    names.reserve(24);
    // All names are in place before the first piece is made, so the character pointers handed out
    // below stay valid.
    for (int i = 0; i < 24; ++i) names.push_back("P" + std::to_string(i));
    for (int i = 0; i < 24; ++i)
        pieces.push_back(&Piece(names[static_cast<std::size_t>(i)].c_str(),
                                {random.Range(-4.0f, 4.0f), 0, random.Range(-4.0f, 4.0f)}, i % 3 == 0));
    std::set<std::string> heard;  // "Self.Other" for every contact a side was told of
    for (int step = 0; step < 200; ++step) {
        // The same Range(0, 24) picks an index among 24 pieces, so the upper bound is excluded and
        // between zero and three moves are made. A piece may be picked twice or while it is
        // switched off.
        for (int m = random.Range(0, 4); m > 0; --m) {
            BoxCollider& piece = *pieces[static_cast<std::size_t>(random.Range(0, 24))];
            piece.GetTransform().Translate({random.Range(-0.6f, 0.6f), 0, random.Range(-0.6f, 0.6f)});
        }
        // True at steps 3, 20, 37 and so on, twelve times in the run.
        if (step % 17 == 3) {
            BoxCollider& piece = *pieces[static_cast<std::size_t>(random.Range(0, 24))];
            // Switching off writes exits before the tick. They stay in the journal and are read
            // below together with the lines of the step, so the comparison is made on the state
            // after both.
            piece.SetEnabled(!piece.Enabled());
        }
        Tick();
        for (const std::string& entry : Take()) {
            const auto dot = entry.find('.'), open = entry.find('('), close = entry.find(')');
            // For "P3.Enter(P10)" the dot is at 2 and the brackets at 8 and 12, which gives
            // "P3.P10". The set then catches a second enter without an exit, and an exit without
            // an enter.
            const std::string key = entry.substr(0, dot) + "." + entry.substr(open + 1, close - open - 1);
            if (entry.compare(dot + 1, 5, "Enter") == 0)
                EXPECT_TRUE(heard.insert(key).second) << step << ": " << entry << " twice";
            else
                EXPECT_EQ(heard.erase(key), 1u) << step << ": " << entry << " without an enter";
        }
        std::set<std::string> expected;
        // Visits every pair in both directions, so one overlap adds both "A.B" and "B.A", matching
        // the two sides that were told.
        for (BoxCollider* a : pieces)
            for (BoxCollider* b : pieces) {
                if (a == b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
                if (!a->IsTrigger() && !b->IsTrigger()) continue;
                // The boxes are built afresh from the current transforms and fields, so the
                // comparison does not lean on anything the physics has stored about earlier steps.
                const Obb boxA = Obb::FromLocal(a->GetTransform().LocalToWorld(), a->Center(), a->Size());
                const Obb boxB = Obb::FromLocal(b->GetTransform().LocalToWorld(), b->Center(), b->Size());
                if (Overlaps(boxA, boxB)) expected.insert(a->GetGameObject().Name() + "." + b->GetGameObject().Name());
            }
        // Stops at the first difference, because a wrong entry in heard would be carried into all
        // later steps.
        ASSERT_EQ(heard, expected) << "step " << step;
        // The physics counts a contact once while the set holds both directions, hence the
        // doubling.
        ASSERT_EQ(world.Get<Physics>().ContactCount() * 2, expected.size()) << "step " << step;
    }
}

// Destroying at once from inside a hook leaves nothing to name in the pending end.
TEST(TriggerHooks, ACollidersObjectDestroyedAtOnceInsideAHookLosesItsPendingEndWithAWarning) {
    Journal j;
    World world;
    LogCapture log;
    // Made first, so the zone has heard its enter before the car's hook removes the car.
    auto& zone = world.CreateGameObject("Zone");
    zone.AddComponent<BoxCollider>().SetTrigger(true);
    zone.AddComponent<Recorder>(&j, "Zone");
    auto& car = world.CreateGameObject("Car");
    car.GetTransform().SetPosition({0.5f, 0, 0});
    car.AddComponent<BoxCollider>();
    // The destruction falls in the middle of the reporting, so the end it causes has to wait, and
    // by then the car's collider can no longer be handed to the zone.
    car.AddComponent<Recorder>(&j, "Car").onEnter = [&](Collider&) { world.DestroyImmediate(car); };
    world.Tick(0.016);
    // The zone gets no exit for this contact. Code that counts enters and exits cannot rely on a
    // matching exit after an immediate destruction inside a hook.
    EXPECT_EQ(j, (Journal{"Zone.Enter(Car)", "Car.Enter(Zone)"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    // The contact itself is removed even though its end was not reported.
    EXPECT_EQ(world.Get<Physics>().ContactCount(), 0u);
}

}  // namespace
