/*
 * Checks that one SetSize call gives the same pixel size to the cameras of a world and to its UI,
 * and that a size with a zero or negative side changes neither.
 */
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

glm::ivec2 PixelsOf(const Camera& camera) { return {camera.pixelWidth, camera.pixelHeight}; }

}  // namespace

TEST(Screen, TheSizeReachesEveryCameraAndTheUi) {
    World world;
    auto& main = world.CreateGameObject("Main").AddComponent<Camera>();
    auto& second = world.CreateGameObject("Second").AddComponent<Camera>();
    Screen::SetSize(world, {1280, 720});
    EXPECT_EQ(PixelsOf(main), glm::ivec2(1280, 720));
    EXPECT_EQ(PixelsOf(second), glm::ivec2(1280, 720));
    EXPECT_EQ(world.Get<UiSystem>().ScreenSize(), glm::vec2(1280, 720));
}

TEST(Screen, AnEmptySizeKeepsTheLastRealOne) {
    World world;
    auto& camera = world.CreateGameObject("Main").AddComponent<Camera>();
    Screen::SetSize(world, {200, 100});
    // One side at zero or below is enough to count as empty, so (0, 50) and (50, -1) are tried as
    // well as (0, 0).
    for (glm::ivec2 empty : {glm::ivec2(0, 0), glm::ivec2(0, 50), glm::ivec2(50, -1)}) {
        Screen::SetSize(world, empty);
        EXPECT_EQ(PixelsOf(camera), glm::ivec2(200, 100)) << empty.x << " x " << empty.y;
        EXPECT_EQ(world.Get<UiSystem>().ScreenSize(), glm::vec2(200, 100));
    }
}
