/*
 * Checks the overlap and ray tests on plain shapes, with no world or colliders. Boxes are Obb
 * values made by FromLocal from a matrix, a centre and a full size, then passed to Overlaps or
 * RayCast. Many cases sit just to either side of contact, so a small error in an axis or an extent
 * changes the answer.
 */
#include "engine/physics/Intersect.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Turns the box about its own centre, then moves it. The size is the full width, so a unit box
// reaches 0.5 along each of its axes.
Obb Box(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 size = glm::vec3(1)) {
    glm::mat4 m = glm::translate(glm::mat4(1), position) * glm::mat4_cast(QuatFromEuler(eulerDegrees));
    return Obb::FromLocal(m, glm::vec3(0), size);
}

struct BoxPair {
    const char* what;
    Obb a;
    Obb b;
    bool overlap;
};

TEST(BoxOverlap, SeparatingAxesDecideEveryCase) {
    // A unit box reaches 0.5 along X, or 0.7071 when turned 45 degrees. Upright against turned
    // they meet at 1.2071, so 1.2 overlaps and 1.25 does not. Two crossed edges meet at 1.4142,
    // between 1.40 and 1.45. The diamonds' centres are 1.414 apart along a shared face axis, where
    // the two half widths sum to only 1.
    const BoxPair cases[] = {
        {"faces touching count", Box({0, 0, 0}, {}), Box({1, 0, 0}, {}), true},
        {"a hair apart", Box({0, 0, 0}, {}), Box({1.001f, 0, 0}, {}), false},
        {"a turned corner pokes in", Box({0, 0, 0}, {}), Box({1.2f, 0, 0}, {0, 0, 45}), true},
        {"a turned corner stops short", Box({0, 0, 0}, {}), Box({1.25f, 0, 0}, {0, 0, 45}), false},
        // Their bounding boxes overlap; a face of either separates them.
        {"two diamonds side by side", Box({0, 0, 0}, {0, 0, 45}), Box({1, 1, 0}, {0, 0, 45}), false},
        // Every face axis overlaps; only the cross of the two nearest edges separates.
        {"crossed edges apart", Box({0, 0, 0}, {0, 0, 45}), Box({1.45f, 0, 0}, {0, 45, 0}), false},
        {"crossed edges through each other", Box({0, 0, 0}, {0, 0, 45}), Box({1.40f, 0, 0}, {0, 45, 0}), true},
        {"one inside the other", Box({0, 0, 0}, {10, 20, 30}, glm::vec3(5)), Box({0.3f, 0, 0}, {}), true},
        {"parallel and flat", Box({0, 0, 0}, {0, 30, 0}, {4, 0, 4}), Box({0, 0, 0}, {0, 30, 0}, {1, 0, 1}), true},
    };
    for (const BoxPair& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on which box comes first.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(SphereOverlap, AgainstABoxMeasuresFromTheNearestPointOfTheBox) {
    Obb diamond = Box({0, 0, 0}, {0, 0, 45});  // its corner is 0.7071 along +X
    // The centre is 0.3 beyond the corner, so radius 0.29 falls short and 0.31 reaches.
    EXPECT_FALSE(Overlaps(Sphere{{1.0071f, 0, 0}, 0.29f}, diamond));
    EXPECT_TRUE(Overlaps(Sphere{{1.0071f, 0, 0}, 0.31f}, diamond));
    EXPECT_TRUE(Overlaps(Sphere{{0, 0, 0}, 0.01f}, diamond));  // wholly inside
    // Touching counts here too: the radii sum to exactly the distance between the centres.
    EXPECT_TRUE(Overlaps(Sphere{{0, 0, 0}, 0.5f}, Sphere{{1, 0, 0}, 0.5f}));
    EXPECT_FALSE(Overlaps(Sphere{{0, 0, 0}, 0.5f}, Sphere{{1.01f, 0, 0}, 0.5f}));
}

TEST(BoxShape, AFlattenedBoxKeepsAFrameAndIsHitOnItsPlane) {
    // A zero scale leaves the Y column with no length to take a direction from, yet the box must
    // still have a unit Y axis.
    glm::mat4 m = glm::scale(glm::mat4(1), {10, 0, 10});
    Obb ground = Obb::FromLocal(m, glm::vec3(0), glm::vec3(1));
    EXPECT_FLOAT_EQ(ground.halfExtents.y, 0);
    EXPECT_FLOAT_EQ(glm::dot(ground.axes[1], glm::vec3(0, 1, 0)), 1);
    auto hit = RayCast(Ray{{2, 5, 3}, {0, -1, 0}}, ground);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 5);
    // The plane reaches 5 along X, so a ray coming down at x = 6 passes it.
    EXPECT_FALSE(RayCast(Ray{{6, 5, 3}, {0, -1, 0}}, ground));
}

TEST(BoxShape, ItsBoundsHoldEveryCorner) {
    Obb box = Box({1, 2, 3}, {30, 60, 10}, {2, 1, 3});
    Aabb bounds = box.Bounds();
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p = box.center;
        // Bit i of the corner number picks the side along axis i: corner 5, binary 101, is plus on
        // axes 0 and 2 and minus on axis 1.
        for (int i = 0; i < 3; ++i) p += box.axes[i] * box.halfExtents[i] * ((corner >> i & 1) ? 1.0f : -1.0f);
        for (int i = 0; i < 3; ++i) {
            // The small allowance covers rounding, as the corners and the bounds are worked out
            // separately.
            EXPECT_LE(bounds.min[i], p[i] + 1e-5f);
            EXPECT_GE(bounds.max[i], p[i] - 1e-5f);
        }
    }
}

}  // namespace
