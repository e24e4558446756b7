/*
 * Checks the search for the nearest walkable point on a single NavMeshData, and its validation.
 * SamplePosition takes a point, a greatest distance and a mask with one bit per area number, so
 * Validate accepts only areas 0 to 31.
 */
#include "engine/navigation/NavMeshData.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/NavMeshBoard.h"

using namespace engine;

namespace {

using testing_support::NavMeshBoard;

struct Sample {
    const char* what;
    glm::vec3 point;
    float maxDistance;
    std::uint32_t mask;
    bool hit;
    glm::vec3 position;
};

TEST(NavMeshSampling, FindsTheNearestWalkablePointWithinTheDistance) {
    // From {7, 0, 1} the floor's edge {5, 0, 1} is 2 away, so limits of 2.5 and 2 hit and 1.9
    // misses. From {8, 2.5, 0} the ledge is 0.5 below; with area 3 masked out, the floor's edge
    // about 3.9 away is taken.
    const Sample cases[] = {
        {"inside: straight down onto the floor", {2, 0.5f, -3}, 1, NavMeshData::kAllAreas, true, {2, 0, -3}},
        {"outside, within the distance: the nearest edge", {7, 0, 1}, 2.5f, 1u << 0, true, {5, 0, 1}},
        {"outside, exactly at the distance", {7, 0, 1}, 2, 1u << 0, true, {5, 0, 1}},
        {"outside, beyond the distance", {7, 0, 1}, 1.9f, 1u << 0, false, {0, 0, 0}},
        {"the ledge is nearer when its area is allowed", {8, 2.5f, 0}, 5, NavMeshData::kAllAreas, true, {8, 2, 0}},
        {"the ledge's area masked out", {8, 2.5f, 0}, 5, ~(1u << 3), true, {5, 0, 0}},
        {"no area allowed", {0, 0, 0}, 5, 0, false, {0, 0, 0}},
        {"a negative distance finds nothing", {0, 0, 0}, -1, NavMeshData::kAllAreas, false, {0, 0, 0}},
    };
    auto board = NavMeshBoard();
    for (const Sample& c : cases) {
        NavMeshHit hit = board->SamplePosition(c.point, c.maxDistance, c.mask);
        EXPECT_EQ(hit.hit, c.hit) << c.what;
        // Checked on a miss too: the position must then be zero.
        EXPECT_EQ(hit.position, c.position) << c.what;
        if (hit.hit) {
            EXPECT_FLOAT_EQ(hit.distance, glm::distance(c.point, c.position)) << c.what;
        }
    }
}

TEST(NavMeshSampling, DataWithABadAreaIsRefusedByName) {
    auto data = NavMeshBoard();
    EXPECT_NO_THROW(data->Validate());
    data->walkableAreas[1].area = 32;
    try {
        data->Validate();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "NavMeshData 'Board', walkable area 1: area 32 is not in 0-31");
    }
}

}  // namespace
