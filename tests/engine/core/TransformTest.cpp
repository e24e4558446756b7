/*
 * Builds small hierarchies, changes them and checks the world values read back. Transforms keep
 * derived values between reads, so several tests read first, then change an ancestor and read
 * again, as a stale value shows only then. ChainRotation works the rotation out afresh from the
 * local ones and serves as the reference. SameBits is used where a result must be exact,
 * ExpectNear where rounding is allowed. Further tests cover Euler angles, activity, lookup by path
 * and the change stamps.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/GlmExpect.h"

#include "engine/core/Behaviour.h"
#include "engine/core/SameBits.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
using testing_support::ExpectNear;

// The world rotation as the parent chain gives it now, in the order Rotation() multiplies.
glm::quat ChainRotation(const Transform& t) {
    glm::quat q = t.LocalRotation();
    // Each ancestor is multiplied on from the left: first parent * child, then grandparent *
    // (parent * child). Float products grouped in another way can differ in their last bits, which
    // would break the exact comparisons.
    for (const Transform* p = t.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
    return q;
}

// Reads its object's world rotation when it is switched on, as a hook run by a reparenting
// can.
class RotationReader : public Behaviour {
public:
    void OnEnable() override { seen = GetTransform().Rotation(); }
    // All zeros is no rotation, so a hook that never ran cannot pass for one that read the right
    // value.
    glm::quat seen{0, 0, 0, 0};
};
}  // namespace

TEST(TransformHierarchy, ChildFollowsAParentThatIsMovedTurnedAndScaled) {
    World world;
    auto& parent = world.CreateGameObject("Parent").GetTransform();
    auto& child = world.CreateGameObject("Child", &parent).GetTransform();
    // Scale applies first, then the turn, then the move: (1, 0, 0) grows to (2, 0, 0), turns to
    // (0, 0, -2) and lands at (10, 0, -2).
    child.SetLocalPosition({1, 0, 0});
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    // Turning 90 degrees about Y takes +X to -Z.
    ExpectNear(child.Position(), {10, 0, -2});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    // The turn takes +Z to +X, and the length stays 1 in spite of the parent's scale of 2.
    ExpectNear(child.Forward(), {1, 0, 0});
}

TEST(TransformHierarchy, SettingWhatIsThereLeavesTheTransformAndItsChildrenUnchangedAnythingElseMovesThem) {
    World world;
    auto& parent = world.CreateGameObject("Parent").GetTransform();
    auto& child = world.CreateGameObject("Child", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 30, 0});
    parent.SetLocalScale({2, 2, 2});
    // Version belongs to one transform, while PlacementStamp is shared by them all, so the stamp
    // would also give away a move counted elsewhere.
    const auto version = parent.Version(), childVersion = child.Version(), stamp = Transform::PlacementStamp();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 30, 0});
    parent.SetLocalScale({2, 2, 2});
    EXPECT_EQ(parent.Version(), version);
    EXPECT_EQ(child.Version(), childVersion);
    EXPECT_EQ(Transform::PlacementStamp(), stamp) << "nothing moved";
    // Only a zero's sign differs: still a change (atan2 tells the two apart).
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalPosition({-0.0f, 2, 3});
    parent.SetLocalPosition({0.0f, 2, 3});
    // The child itself was not written to; its version rises because its parent moved.
    EXPECT_GT(child.Version(), childVersion);
    ExpectNear(child.Position(), {0, 2, 3});
}

// A child placed in world space every frame (a camera rig, a car on its lap) uses its
// parent's inverse, which must follow every move of the parent and of the parent's own
// ancestors.
TEST(TransformHierarchy, AWorldPlacementLandsWhereverTheAncestorsHaveMovedSince) {
    World world;
    auto& grand = world.CreateGameObject("Grand").GetTransform();
    auto& parent = world.CreateGameObject("Parent", &grand).GetTransform();
    auto& child = world.CreateGameObject("Child", &parent).GetTransform();
    parent.SetLocalPosition({1, 0, 0});
    const glm::vec3 target{3, 4, 5};
    // The target is turned into the parent's space before it is stored: with the parent at x = 1
    // the local position becomes (2, 4, 5).
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    // The placement above has already used the parent's inverse. If that were kept past this turn,
    // the next placement would land elsewhere.
    parent.SetLocalEulerAngles({0, 90, 0});
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    // The change is now two levels up, and the parent's own local values stay as they were.
    grand.SetLocalScale({2, 2, 2});
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    ExpectNear(parent.InverseTransformPoint(parent.Position()), {0, 0, 0});
    grand.SetLocalPosition({-7, 0, 1});
    // The child is not placed again after this move, so the inverse must follow without a new
    // SetPosition.
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    // The 1 as fourth component makes the matrix apply its translation as well as its turn and
    // scale.
    ExpectNear(glm::vec3(parent.WorldToLocal() * glm::vec4(child.Position(), 1)), child.LocalPosition());
}

TEST(TransformHierarchy, ReparentKeepsTheWorldPlacementOrTheLocalOne) {
    World world;
    auto& a = world.CreateGameObject("A").GetTransform();
    auto& b = world.CreateGameObject("B").GetTransform();
    auto& c = world.CreateGameObject("C").GetTransform();
    a.SetPosition({5, 0, 0});
    b.SetPosition({0, 3, 0});
    c.SetPosition({1, 1, 1});

    // Keeping the world placement rewrites the local one: (1, 1, 1) less the parent's (5, 0, 0) is
    // (-4, 1, 1).
    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 1, 1});
    ExpectNear(c.LocalPosition(), {-4, 1, 1});

    // Here the local position stays, and the world one becomes (-4, 1, 1) plus (0, 3, 0).
    c.SetParent(&b, false);
    ExpectNear(c.LocalPosition(), {-4, 1, 1});
    ExpectNear(c.Position(), {-4, 4, 1});
    // c is a child of b by now, so this would close a loop, and a walk up the parents would never
    // end.
    EXPECT_THROW(b.SetParent(&c), std::invalid_argument);
}

TEST(TransformHierarchy, ParentOfAnInactiveObjectDecidesActiveInHierarchy) {
    World world;
    auto& parent = world.CreateGameObject("Parent");
    auto& child = world.CreateGameObject("Child", &parent.GetTransform());
    parent.SetActive(false);
    // ActiveSelf is the object's own flag, which the parent does not touch; ActiveInHierarchy also
    // needs the ancestors to be active. Detaching the child is therefore enough to make it active
    // again.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

// Angles in degrees as they are set, and as they must read back after the way through a
// quaternion.
struct EulerCase {
    glm::vec3 set;
    glm::vec3 read;
};

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, ReadBackEachInZeroTo360) {
    World world;
    auto& t = world.CreateGameObject("T").GetTransform();
    t.SetLocalEulerAngles(GetParam().set);
    // The wider tolerance allows for rounding on the way to a quaternion and back.
    ExpectNear(t.LocalEulerAngles(), GetParam().read, 2e-3f);
}

// Angles outside the range come back wrapped by a full turn: -10 reads as 350, 370 as 10 and -30
// as 330.
INSTANTIATE_TEST_SUITE_P(Cases, EulerAngles,
                         ::testing::Values(EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, 370, -30}, {350, 10, 330}}, EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{45, 180, 90}, {45, 180, 90}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TransformEuler, ZThenXThenYOrder) {
    // A point on +Z, rolled about Z (no effect), pitched 90 about X (to -Y), then yawed.
    glm::quat q = QuatFromEuler({90, 90, 45});
    // The pitch has put the point on the Y axis, where the yaw cannot move it. With the yaw before
    // the pitch it would have ended on +X.
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
}

// The conversion skips the trigonometry of zero angles; the quaternion must still be the
// one the axis turns give, bit for bit, signed zeros included.
TEST(TransformEuler, AnglesWithZerosGiveTheAxisTurnsProductBitForBit) {
    // The list mixes zeros of both signs with full turns and with 1e-30, which is tiny but not
    // zero and so must not be treated as one.
    const glm::vec3 cases[] = {{0, 0, 0},    {0, 90, 0},        {-0.0f, 45, -0.0f},    {30, 0, 0},
                               {0, 0, -75},  {10, 20, 30},      {-0.0f, -0.0f, -0.0f}, {720, 0, 1e-30f},
                               {0, -180, 0}, {1e-3f, 0, 359.9f}};
    for (const glm::vec3& d : cases) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        const glm::vec3 r = glm::radians(d);
        // The rightmost factor acts first, so this product rolls about Z, pitches about X and then
        // yaws about Y.
        const glm::quat expected = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                   glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        // An ordinary comparison would take -0 and 0 for equal.
        EXPECT_TRUE(SameBits(QuatFromEuler(d), expected));
    }
}

TEST(TransformFind, FindsByPathOfNames) {
    World world;
    auto& root = world.CreateGameObject("Root").GetTransform();
    auto& body = world.CreateGameObject("Body", &root).GetTransform();
    auto& wheel = world.CreateGameObject("Wheel", &body).GetTransform();
    // The path starts below the transform asked, so Root's own name is not part of it.
    EXPECT_EQ(root.Find("Body/Wheel"), &wheel);
    EXPECT_EQ(root.Find("Body/Door"), nullptr);
    EXPECT_EQ(&wheel.Root(), &root);
}

TEST(TransformStamps, PlacementAndHierarchyStampsMoveOnlyOnTheirChanges) {
    World world;
    auto& a = world.CreateGameObject("A").GetTransform();
    auto& b = world.CreateGameObject("B").GetTransform();
    // Both stamps are static and are read after the two objects exist, so that creating them does
    // not count as a change.
    auto placement = Transform::PlacementStamp();
    auto hierarchy = Transform::HierarchyStamp();
    (void)a.Position();  // reading changes nothing
    EXPECT_EQ(Transform::PlacementStamp(), placement);
    a.SetLocalPosition({1, 0, 0});
    EXPECT_NE(Transform::PlacementStamp(), placement);
    EXPECT_EQ(Transform::HierarchyStamp(), hierarchy);
    b.SetParent(&a);
    EXPECT_NE(Transform::HierarchyStamp(), hierarchy);
}

// The world rotation is kept between reads; every way a transform or one of its ancestors
// can turn must show in the next read, bit for bit as the chain gives it, and a move or
// a scale must not disturb it.
TEST(TransformRotation, TheKeptWorldRotationFollowsEveryTurnOfTheTransformOrAnAncestor) {
    World world;
    auto& grand = world.CreateGameObject("Grand").GetTransform();
    auto& parent = world.CreateGameObject("Parent", &grand).GetTransform();
    auto& child = world.CreateGameObject("Child", &parent).GetTransform();
    auto& other = world.CreateGameObject("Other").GetTransform();
    // This turn makes the later move under Other visible; under an unturned parent a rotation kept
    // too long could look right.
    other.SetLocalEulerAngles({0, 0, 45});
    child.SetLocalEulerAngles({10, 0, 0});
    // A named change, run through a closure so that one loop can check them all; the name shows in
    // a failure.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: each starts from the hierarchy the one before has left, so
    // their order matters.
    const Step steps[] = {
        {"parent turned by quaternion", [&] { parent.SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
        {"parent turned by angles",
         [&] {
             parent.SetLocalEulerAngles({0, 60, 0});
         }},
        {"grandparent turned in world space",
         [&] {
             grand.SetRotation(QuatFromEuler({20, 0, 0}));
         }},
        {"grandparent rotated", [&] { grand.Rotate(glm::vec3(0, 0, 15)); }},
        {"child rotated in world space", [&] { child.Rotate(glm::vec3(0, 30, 0), Space::World); }},
        {"child turned about an axis",
         [&] {
             child.RotateAround({1, 1, 0}, 25);
         }},
        {"parent looking elsewhere",
         [&] {
             parent.LookAt({3, -2, 7});
         }},
        {"parent moved and scaled only",
         [&] {
             // Neither call turns anything, so the rotation must come out as before, bit for bit.
             parent.SetLocalPosition({1, 2, 3});
             grand.SetLocalScale({2, 1, 1});
         }},
        {"reparented keeping the world placement", [&] { parent.SetParent(&other, true); }},
        {"reparented keeping the local placement", [&] { parent.SetParent(&grand, false); }},
        {"made a root", [&] { parent.SetParent(nullptr, false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        (void)child.Rotation();  // kept from here
        (void)parent.Rotation();
        // The two reads above come first on purpose: with nothing kept, the next read would be
        // worked out afresh and prove nothing.
        step.change();
        EXPECT_TRUE(SameBits(child.Rotation(), ChainRotation(child)));
        EXPECT_TRUE(SameBits(parent.Rotation(), ChainRotation(parent)));
        EXPECT_EQ(child.EulerAngles(), EulerFromQuat(ChainRotation(child)));  // read the other way
        ExpectNear(child.Forward(), ChainRotation(child) * glm::vec3(0, 0, 1));
    }
}

TEST(TransformRotation, AHookRunByAReparentingReadsTheRotationUnderTheNewParent) {
    World world;
    auto& hidden = world.CreateGameObject("Hidden");
    hidden.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // With an inactive parent the reader is not switched on when it is added; that waits for the
    // reparenting.
    hidden.SetActive(false);
    auto& shown = world.CreateGameObject("Shown").GetTransform();
    shown.SetLocalEulerAngles({0, 0, 90});
    auto& object = world.CreateGameObject("Object", &hidden.GetTransform());
    auto& reader = object.AddComponent<RotationReader>();
    (void)object.GetTransform().Rotation();  // kept under the hidden parent
    // OnEnable runs inside this call, as the object becomes active under Shown. A rotation dropped
    // only after the hook would still be Hidden's 90 degrees about Y instead of Shown's about Z.
    object.GetTransform().SetParent(&shown, false);
    EXPECT_TRUE(SameBits(reader.seen, ChainRotation(object.GetTransform())));
}
