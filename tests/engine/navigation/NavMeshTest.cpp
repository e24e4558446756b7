/*
 * Checks the world's NavMesh service, which samples across all the data added to it and returns
 * the nearest point. Add validates the data and returns a number that Remove takes.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/NavMeshBoard.h"

using namespace engine;

namespace {

using testing_support::NavMeshBoard;

TEST(NavMeshService, SamplesEveryAddedDataUntilItIsRemoved) {
    World world;
    NavMesh& navMesh = world.Get<NavMesh>();
    EXPECT_FALSE(navMesh.SamplePosition({0, 0, 0}, 100).hit);

    int board = navMesh.Add(NavMeshBoard());
    auto island = std::make_shared<NavMeshData>();
    // Centred at x = 40 and 4 wide, its near edge is at x = 38; its top is at y = 0.
    island->walkableAreas.push_back({{40, -0.5f, 0}, {4, 1, 4}, 0});
    navMesh.Add(island);
    EXPECT_EQ(navMesh.SamplePosition({37, 0, 0}, 100).position, glm::vec3(38, 0, 0));
    EXPECT_EQ(navMesh.SamplePosition({6, 0, 0}, 100).position, glm::vec3(5, 0, 0));
    navMesh.Remove(board);
    // With the board gone, the island 32 away is the nearest.
    EXPECT_EQ(navMesh.SamplePosition({6, 0, 0}, 100).position, glm::vec3(38, 0, 0));
}

TEST(NavMeshService, RefusesDataThatDoesNotValidate) {
    World world;
    auto data = NavMeshBoard();
    data->walkableAreas[0].size.y = -1;
    EXPECT_THROW(world.Get<NavMesh>().Add(data), std::invalid_argument);
    EXPECT_THROW(world.Get<NavMesh>().Add(nullptr), std::invalid_argument);
    // A refused Add must leave nothing behind.
    EXPECT_EQ(world.Get<NavMesh>().DataCount(), 0u);
}

}  // namespace
