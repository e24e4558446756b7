#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "support/GlmExpect.h"

#include "engine/core/World.h"

using namespace engine;

namespace {
using testing_support::ExpectNear;
}  // namespace

TEST(TransformHierarchy, ChildFollowsAParentThatIsMovedTurnedAndScaled) {
    World world;
    auto& parent = world.CreateGameObject("Parent").GetTransform();
    auto& child = world.CreateGameObject("Child", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    // Turning 90 degrees about Y takes +X to -Z.
    ExpectNear(child.Position(), {10, 0, -2});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
}

TEST(TransformHierarchy, SettingWhatIsThereLeavesTheTransformAndItsChildrenUnchangedAnythingElseMovesThem) {
    World world;
    auto& parent = world.CreateGameObject("Parent").GetTransform();
    auto& child = world.CreateGameObject("Child", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 30, 0});
    parent.SetLocalScale({2, 2, 2});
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
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    parent.SetLocalEulerAngles({0, 90, 0});
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    grand.SetLocalScale({2, 2, 2});
    child.SetPosition(target);
    ExpectNear(child.Position(), target);
    ExpectNear(parent.InverseTransformPoint(parent.Position()), {0, 0, 0});
    grand.SetLocalPosition({-7, 0, 1});
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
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

    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 1, 1});
    ExpectNear(c.LocalPosition(), {-4, 1, 1});

    c.SetParent(&b, false);
    ExpectNear(c.LocalPosition(), {-4, 1, 1});
    ExpectNear(c.Position(), {-4, 4, 1});
    EXPECT_THROW(b.SetParent(&c), std::invalid_argument);
}

TEST(TransformHierarchy, ParentOfAnInactiveObjectDecidesActiveInHierarchy) {
    World world;
    auto& parent = world.CreateGameObject("Parent");
    auto& child = world.CreateGameObject("Child", &parent.GetTransform());
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

struct EulerCase {
    glm::vec3 set;
    glm::vec3 read;
};

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, ReadBackEachInZeroTo360) {
    World world;
    auto& t = world.CreateGameObject("T").GetTransform();
    t.SetLocalEulerAngles(GetParam().set);
    ExpectNear(t.LocalEulerAngles(), GetParam().read, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerAngles,
                         ::testing::Values(EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, 370, -30}, {350, 10, 330}}, EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{45, 180, 90}, {45, 180, 90}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(TransformEuler, ZThenXThenYOrder) {
    // A point on +Z, rolled about Z (no effect), pitched 90 about X (to -Y), then yawed.
    glm::quat q = QuatFromEuler({90, 90, 45});
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(TransformFind, FindsByPathOfNames) {
    World world;
    auto& root = world.CreateGameObject("Root").GetTransform();
    auto& body = world.CreateGameObject("Body", &root).GetTransform();
    auto& wheel = world.CreateGameObject("Wheel", &body).GetTransform();
    EXPECT_EQ(root.Find("Body/Wheel"), &wheel);
    EXPECT_EQ(root.Find("Body/Door"), nullptr);
    EXPECT_EQ(&wheel.Root(), &root);
}

TEST(TransformStamps, PlacementAndHierarchyStampsMoveOnlyOnTheirChanges) {
    World world;
    auto& a = world.CreateGameObject("A").GetTransform();
    auto& b = world.CreateGameObject("B").GetTransform();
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
