/*
 * Checks the matrix that fits a shadow map around the bounds of the casters for a given sun
 * direction. The tests send world points through the matrix and look at where they land: within
 * the map, on one spot for a point and its shadow, and in the same place from frame to frame while
 * casters move. The last test covers carrying a bounding box through a model matrix, without any
 * fitting.
 */
#include "platform/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

using namespace platform;

namespace {

glm::vec3 Clip(const glm::mat4& m, glm::vec3 p) {
    glm::vec4 c = m * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
}

std::vector<glm::vec3> Corners(const Bounds& b) {
    std::vector<glm::vec3> out;
    out.reserve(8);
    // Bits 0, 1 and 2 of i pick max or min for x, y and z: i = 5 gives max.x, min.y, max.z.
    for (int i = 0; i < 8; ++i)
        out.push_back({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
    return out;
}

}  // namespace

TEST(ShadowFit, EveryCasterAndTheGroundBelowItFallInsideTheMap) {
    const glm::vec3 suns[] = {{-0.4f, -1, -0.3f}, {0.6f, -0.8f, 0.2f}, {0, -1, 0}, {0.9f, -0.2f, 0.1f}};
    std::vector<Bounds> casters = {{{-6, 0, -4}, {-5, 3, -3}}, {{4, 0, 2}, {5, 1, 3}}, {{9, 0, -1}, {11, 4, 1}}};
    for (glm::vec3 sun : suns) {
        auto fit = FitShadow(sun, casters, 1024);
        ASSERT_TRUE(fit.has_value());
        for (const Bounds& b : casters)
            for (glm::vec3 p : Corners(b)) {
                glm::vec3 c = Clip(*fit, p);
                EXPECT_LE(glm::abs(c.x), 1.0f);
                EXPECT_LE(glm::abs(c.y), 1.0f);
                EXPECT_GT(c.z, -1.0f) << "not clipped towards the sun";
                EXPECT_LT(c.z, 1.0f);
            }
        // Where a caster's top corner's shadow lands on the ground: the same spot on the map.
        glm::vec3 top = casters[0].max;
        glm::vec3 along = glm::normalize(sun);
        // Follows the sun's ray from the corner down to y = 0. For the sun straight overhead
        // along.y is -1, so the distance is the corner's height, 3. A level sun would divide by
        // zero.
        glm::vec3 ground = top + along * (top.y / -along.y);
        glm::vec3 a = Clip(*fit, top), g = Clip(*fit, ground);
        // Points on one sun ray may differ only in depth, which is what lets the map compare them.
        EXPECT_NEAR(a.x, g.x, 1e-4f);
        EXPECT_NEAR(a.y, g.y, 1e-4f);
        EXPECT_GT(g.z, a.z) << "the ground is farther from the sun";
    }
}

TEST(ShadowFit, ACasterMovingInsideTheBoxKeepsTheMapStillToTheTexel) {
    std::vector<Bounds> casters = {{{-6, 0, -4}, {6, 3, 4}}, {{0, 0, 0}, {1, 1, 1}}};
    auto before = FitShadow({-0.4f, -1, -0.3f}, casters, 1024);
    // The small box moves but stays inside the big one, so the outline of all casters is
    // unchanged.
    casters[1] = {{0.3f, 0, 0.2f}, {1.3f, 1, 1.2f}};
    auto after = FitShadow({-0.4f, -1, -0.3f}, casters, 1024);
    ASSERT_TRUE(before && after);
    glm::vec3 fixed{2, 0, 1};
    glm::vec3 a = Clip(*before, fixed), b = Clip(*after, fixed);
    // The tolerance is far below a texel, which is 2/1024 or about 0.002 in these units.
    EXPECT_NEAR(a.x, b.x, 1e-5f) << "still shadows do not crawl";
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}

// A car driving out along the road at the edge of what casts: the map stays exactly the
// same for most of the way (so the still casters' map is kept), changing only in steps.
TEST(ShadowFit, AnOutlineGrowingBitByBitMovesTheMapOnlyInSteps) {
    std::vector<Bounds> casters = {{{-6, 0, -4}, {6, 3, 4}}, {{0, 0, 4}, {1, 1, 5}}};
    std::vector<glm::mat4> maps;
    for (int frame = 0; frame < 100; ++frame) {
        float z = 4 + 0.05f * static_cast<float>(frame);  // 5 units in all
        casters[1] = {{0, 0, z}, {1, 1, z + 1}};
        auto fit = FitShadow({-0.4f, -1, -0.3f}, casters, 1024);
        ASSERT_TRUE(fit.has_value());
        // The comparison is exact on purpose: even a tiny change of the light matrix makes the
        // shadow cache redraw its still casters.
        if (maps.empty() || maps.back() != *fit) maps.push_back(*fit);
        for (glm::vec3 p : Corners(casters[1])) {
            glm::vec3 c = Clip(*fit, p);
            ASSERT_LE(glm::abs(c.x), 1.0f) << "frame " << frame;
            ASSERT_LE(glm::abs(c.y), 1.0f) << "frame " << frame;
        }
    }
    // The first map counts too, so at most five changes are allowed over the 100 frames.
    EXPECT_LE(maps.size(), 6u) << "a handful of steps, not a new map every frame";
}

TEST(ShadowFit, NothingToCastMeansNoMap) {
    EXPECT_FALSE(FitShadow({0, -1, 0}, {}, 1024).has_value());
    std::vector<Bounds> one = {{{0, 0, 0}, {1, 1, 1}}};
    // There is a caster here, but a zero vector gives no direction to look along.
    EXPECT_FALSE(FitShadow({0, 0, 0}, one, 1024).has_value());
}

TEST(ShadowFit, BoundsFollowTheirModelMatrix) {
    Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Applied right to left: the unit box is scaled to 4 by 1 by 2, turned so that its length of 4
    // runs along z, then centred on (3, 1, 0). That gives x from 2 to 4, z from -2 to 2 and a top
    // at 1.5.
    glm::mat4 model = glm::translate(glm::mat4(1), {3, 1, 0}) *
                      glm::rotate(glm::mat4(1), glm::radians(90.0f), {0, 1, 0}) * glm::scale(glm::mat4(1), {4, 1, 2});
    Bounds moved = unit.Transformed(model);
    EXPECT_NEAR(moved.min.x, 2.0f, 1e-5f) << "the depth of 2 now runs along x";
    EXPECT_NEAR(moved.max.x, 4.0f, 1e-5f);
    EXPECT_NEAR(moved.min.z, -2.0f, 1e-5f);
    EXPECT_NEAR(moved.max.z, 2.0f, 1e-5f);
    EXPECT_NEAR(moved.max.y, 1.5f, 1e-5f);
}
