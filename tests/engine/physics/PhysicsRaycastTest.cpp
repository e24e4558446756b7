#include <gtest/gtest.h>

#include "support/GlmExpect.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

class Raycasts : public ::testing::Test {
public:
    BoxCollider& Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1)) {
        auto& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    std::optional<RaycastHit> Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1000,
                                   LayerMask mask = LayerMask::Everything(),
                                   QueryTriggers triggers = QueryTriggers::Include) {
        return world.Get<Physics>().Raycast({origin, direction}, maxDistance, mask, triggers);
    }

    World world;
};

constexpr float kHalfRoot2 = 0.70710678f;

// A box turned 45 degrees about Y and stretched to twice its width along its own X.
TEST_F(Raycasts, ARayThroughATurnedStretchedBoxHitsItsFaceWhereTheFaceIs) {
    auto& box = Box("Box", {0, 0, 10});
    box.GetTransform().SetLocalEulerAngles({0, 45, 0});
    box.GetTransform().SetLocalScale({2, 1, 1});

    struct Case {
        float x;
        bool hits;
        float z;
        glm::vec3 normal;
    };
    const Case cases[] = {
        {0.0f, true, 10 - kHalfRoot2, {-kHalfRoot2, 0, -kHalfRoot2}},  // a long side
        {0.9f,
         true,
         10 + 0.9f - 2 * kHalfRoot2 * 1.0f,
         {kHalfRoot2, 0, -kHalfRoot2}},  // a short end, which only the stretch brings here
        {1.2f, false, 0, {}},
        {-0.9f, true, 10 + 0.9f - kHalfRoot2, {-kHalfRoot2, 0, -kHalfRoot2}},  // the long side again, off centre
        {-1.2f, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        auto hit = Cast({c.x, 0, 0}, {0, 0, 1});
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!c.hits) continue;
        ExpectNear(hit->point, {c.x, 0, c.z});
        EXPECT_NEAR(hit->distance, c.z, 1e-4f);
        ExpectNear(hit->normal, c.normal);
        EXPECT_EQ(hit->collider, &box);
    }
}

// Centre and size are in the object's space, under a turned and scaled parent.
TEST_F(Raycasts, ARayMeetsAnOffsetBoxUnderATurnedScaledParentAtTheTransformedFacePoint) {
    auto& parent = world.CreateGameObject("Parent").GetTransform();
    parent.SetPosition({3, -2, 5});
    parent.SetLocalEulerAngles({20, 70, -15});
    parent.SetLocalScale({1.5f, 0.5f, 3});
    auto& child = world.CreateGameObject("Child", &parent);
    child.GetTransform().SetLocalEulerAngles({0, 0, 30});
    auto& box = child.AddComponent<BoxCollider>();
    box.SetCenter({0.4f, -0.2f, 1});
    box.SetSize({2, 1, 0.5f});
    Transform& t = child.GetTransform();

    // A ray along the child's own +Z, entering the face at local z = 1 - 0.25.
    glm::vec3 localFacePoint{0.4f + 0.7f, -0.2f + 0.3f, 0.75f};
    glm::vec3 origin = t.TransformPoint(localFacePoint - glm::vec3(0, 0, 4));
    glm::vec3 direction = t.TransformPoint(localFacePoint) - origin;
    auto hit = Cast(origin, direction);
    ASSERT_TRUE(hit);
    ExpectNear(hit->point, t.TransformPoint(localFacePoint));
    EXPECT_NEAR(hit->distance, glm::length(direction), 1e-4f);

    // Just past the edge of the local size it misses.
    glm::vec3 outside{0.4f + 1.05f, -0.2f, 0.75f};
    glm::vec3 missOrigin = t.TransformPoint(outside - glm::vec3(0, 0, 4));
    EXPECT_FALSE(Cast(missOrigin, t.TransformPoint(outside) - missOrigin));
}

TEST_F(Raycasts, AMaskWithoutTheLayerMissesAndOneWithItHits) {
    auto& box = Box("Box", {0, 0, 10});
    box.GetGameObject().SetLayer(8);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 100, ~LayerMask::FromLayer(8)));
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::FromLayer(8)));
    // The layer is read from the object when the ray is cast.
    box.GetGameObject().SetLayer(3);
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::FromLayer(8)));
}

TEST_F(Raycasts, TheNearestOfTwoHitsWinsWhicheverWasMadeFirst) {
    auto& far = Box("Far", {0, 0, 20});
    auto& near = Box("Near", {0, 0, 10});
    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_FLOAT_EQ(hit->distance, 9.5f);
    // Looking back the other way the other one is nearer.
    hit = Cast({0, 0, 30}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far);
}

TEST_F(Raycasts, EqualDistancesGoToTheColliderMadeFirst) {
    auto& first = Box("First", {0, 0, 10});
    Box("Second", {0, 0, 10});
    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &first);
}

TEST_F(Raycasts, TheMaximumDistanceIsInclusive) {
    Box("Box", {0, 0, 10});  // its near face is 9.5 away
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 9.49f));
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}, 9.5f));
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, 0));
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}, -1));
    // The direction's length does not scale the distance.
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 0.01f}, 9.5f));
}

TEST_F(Raycasts, TriggersAreHitUnlessIgnored) {
    auto& zone = Box("Zone", {0, 0, 5});
    zone.SetTrigger(true);
    auto& wall = Box("Wall", {0, 0, 10});
    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &zone);
    hit = Cast({0, 0, 0}, {0, 0, 1}, 1000, LayerMask::Everything(), QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
}

TEST_F(Raycasts, ARayFromInsideAColliderPassesOutOfItToTheNext) {
    Box("Around", {0, 0, 0}, {4, 4, 4});
    auto& beyond = Box("Beyond", {0, 0, 10});
    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &beyond);
}

TEST_F(Raycasts, ASphereIsHitOnItsScaledSurface) {
    auto& object = world.CreateGameObject("Ball");
    object.GetTransform().SetPosition({0, 10, 0});
    object.GetTransform().SetLocalScale({1, 3, 2});  // the largest scale sets the radius
    auto& ball = object.AddComponent<SphereCollider>();
    ball.SetRadius(0.5f);
    ball.SetCenter({0, 0.5f, 0});  // 1.5 up in world units
    auto hit = Cast({0, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 11.5f - 1.5f, 1e-4f);
    ExpectNear(hit->normal, {0, -1, 0});
    EXPECT_FALSE(Cast({1.6f, 0, 0}, {0, 1, 0}));
}

TEST_F(Raycasts, ARaySeesMovesDisablesAndDeactivationsWithoutAStep) {
    auto& box = Box("Box", {0, 0, 10});
    ASSERT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
    box.GetTransform().SetPosition({5, 0, 10});
    EXPECT_FALSE(Cast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Cast({5, 0, 0}, {0, 0, 1}));
    box.SetEnabled(false);
    EXPECT_FALSE(Cast({5, 0, 0}, {0, 0, 1}));
    box.SetEnabled(true);
    box.GetGameObject().SetActive(false);
    EXPECT_FALSE(Cast({5, 0, 0}, {0, 0, 1}));
    box.GetGameObject().SetActive(true);
    EXPECT_TRUE(Cast({5, 0, 0}, {0, 0, 1}));
    // A changed size is seen after a sync (or the next step).
    box.SetSize({20, 1, 1});
    world.Get<Physics>().Sync();
    EXPECT_TRUE(Cast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Raycasts, AHitNamesTheBodyUpTheParentChain) {
    auto& root = world.CreateGameObject("Piece");
    auto& body = root.AddComponent<Rigidbody>();
    auto& middle = world.CreateGameObject("Middle", &root.GetTransform());
    auto& leaf = world.CreateGameObject("Leaf", &middle.GetTransform());
    leaf.GetTransform().SetPosition({0, 0, 10});
    leaf.AddComponent<BoxCollider>();
    Box("Loose", {0, 0, 20});

    auto hit = Cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);
    auto loose = Cast({0, 0, 30}, {0, 0, -1});
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->rigidbody, nullptr);

    // A nearer body takes over; a body removed hands the collider back to the next one up.
    auto& inner = middle.AddComponent<Rigidbody>();
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1})->rigidbody, &inner);
    world.DestroyImmediate(inner);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1})->rigidbody, &body);
    // Moved out from under the body, the collider has none.
    leaf.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1})->rigidbody, nullptr);
}

TEST_F(Raycasts, ARayWithoutADirectionIsRefused) {
    Box("Box", {0, 0, 10});
    EXPECT_THROW(Cast({0, 0, 0}, {0, 0, 0}), std::invalid_argument);
}

// Many colliders, so the tree has depth: every ray agrees with a test of each box alone.
TEST_F(Raycasts, TheTreeFindsWhatATestOfEveryBoxFinds) {
    Random random(7);
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 120; ++i) {
        auto& box = Box("B", {random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f), random.Range(-20.0f, 20.0f)},
                        {random.Range(0.2f, 3.0f), random.Range(0.2f, 3.0f), random.Range(0.2f, 3.0f)});
        box.GetTransform().SetLocalEulerAngles({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0});
        boxes.push_back(&box);
    }
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
        glm::vec3 origin{random.Range(-30.0f, 30.0f), random.Range(-8.0f, 8.0f), random.Range(-30.0f, 30.0f)};
        glm::vec3 target{random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f), random.Range(-20.0f, 20.0f)};
        Ray unit{origin, glm::normalize(target - origin)};
        float best = std::numeric_limits<float>::infinity();
        for (BoxCollider* box : boxes) {
            Obb obb = Obb::FromLocal(box->GetTransform().LocalToWorld(), box->Center(), box->Size());
            if (auto single = RayCast(unit, obb); single && single->distance <= 40)
                best = std::min(best, single->distance);
        }
        auto hit = Cast(origin, target - origin, 40);
        ASSERT_EQ(hit.has_value(), std::isfinite(best)) << r;
        if (hit) {
            EXPECT_FLOAT_EQ(hit->distance, best) << r;
            ++hits;
        }
    }
    EXPECT_GT(hits, 100);  // the scene is dense enough to mean something
}

// Casts `rays` random rays and expects each to agree with a test of every enabled box
// alone; returns how many hit.
int ExpectRaysAgreeWithEveryBox(Raycasts& fixture, const std::vector<BoxCollider*>& boxes, Random& random, int rays) {
    int hits = 0;
    for (int r = 0; r < rays; ++r) {
        glm::vec3 origin{random.Range(-30.0f, 30.0f), random.Range(-8.0f, 8.0f), random.Range(-30.0f, 30.0f)};
        glm::vec3 target{random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f), random.Range(-20.0f, 20.0f)};
        Ray unit{origin, glm::normalize(target - origin)};
        float best = std::numeric_limits<float>::infinity();
        for (BoxCollider* box : boxes) {
            if (!box->IsActiveAndEnabled()) continue;
            Obb obb = Obb::FromLocal(box->GetTransform().LocalToWorld(), box->Center(), box->Size());
            if (auto single = RayCast(unit, obb); single && single->distance <= 40)
                best = std::min(best, single->distance);
        }
        auto hit = fixture.Cast(origin, target - origin, 40);
        EXPECT_EQ(hit.has_value(), std::isfinite(best)) << r;
        if (hit) {
            EXPECT_FLOAT_EQ(hit->distance, best) << r;
            ++hits;
        }
    }
    return hits;
}

// The tree refits only the nodes above moved boxes: after rounds of a few moves each, and
// the odd box switched off and on (a new build), rays still agree with every box alone.
TEST_F(Raycasts, TheTreeFollowsAFewBoxesMovedAtATime) {
    Random random(11);
    std::vector<BoxCollider*> boxes;
    boxes.reserve(60);
    for (int i = 0; i < 60; ++i)
        boxes.push_back(&Box("B", {random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f), random.Range(-20.0f, 20.0f)},
                             glm::vec3(random.Range(0.5f, 3.0f))));
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        for (int m = random.Range(1, 5); m > 0; --m) {
            BoxCollider& box = *boxes[static_cast<std::size_t>(random.Range(0, int(boxes.size())))];
            // Mostly a short step, now and then across the scene (the fit loosens, and a build follows).
            const float reach = random.Value() < 0.2f ? 20.0f : 1.0f;
            box.GetTransform().Translate({random.Range(-reach, reach), 0, random.Range(-reach, reach)});
        }
        if (round % 10 == 5) boxes[static_cast<std::size_t>(round)]->SetEnabled(false);
        if (round % 10 == 8) boxes[static_cast<std::size_t>(round - 3)]->SetEnabled(true);
        SCOPED_TRACE(round);
        hits += ExpectRaysAgreeWithEveryBox(*this, boxes, random, 20);
    }
    EXPECT_GT(hits, 100);
}

// A few boxes are a list, many a tree: rays agree with every box alone as boxes come one
// by one past the change and go again, moving all the while.
TEST_F(Raycasts, FewBoxesOrManyAreFoundAlike) {
    Random random(3);
    std::vector<BoxCollider*> boxes;
    int hits = 0;
    auto round = [&] {
        for (BoxCollider* box : boxes) box->GetTransform().Translate({random.Range(-1.0f, 1.0f), 0, 0});
        hits += ExpectRaysAgreeWithEveryBox(*this, boxes, random, 10);
    };
    for (int i = 0; i < 48; ++i) {
        SCOPED_TRACE(i);
        boxes.push_back(&Box("B", {random.Range(-15.0f, 15.0f), random.Range(-4.0f, 4.0f), random.Range(-15.0f, 15.0f)},
                             glm::vec3(random.Range(1.0f, 4.0f))));
        round();
    }
    for (BoxCollider* box : boxes) {
        box->SetEnabled(false);
        round();
    }
    EXPECT_GT(hits, 100);
}

}  // namespace
