/*
 * Runs the path asset in world space and then, reusing the same asset, in local space under a
 * raised parent. It also checks that the gizmo colour is passed on and that a null target gives a
 * warning and a dead tween, not an exception.
 */
#include "game/tweens/tween/DOPather.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace game;

TEST(DOPather, FollowsItsWaypointsInWorldOrLocalSpace) {
    World world;
    Transform& t = world.CreateGameObject("T").GetTransform();
    DOPather pather;
    pather.Duration = 1;
    pather.Path = {{2, 0, 0}, {2, 0, 2}};
    engine::Tween path = pather.GetTween(&t);
    EXPECT_EQ(path.PathGizmoColor(), glm::vec4(0, 1, 0, 1));  // the default colour reaches the engine
    // Linear ease makes time match distance: both legs are 2 long, so half the time ends exactly
    // on the corner (2, 0, 0).
    path.SetEase(Ease::Linear);
    world.Tick(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 0));
    world.Tick(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 2));

    Transform& parent = world.CreateGameObject("Parent").GetTransform();
    parent.SetPosition({0, 10, 0});
    Transform& child = world.CreateGameObject("Child", &parent).GetTransform();
    // The same waypoints are now read relative to the parent, so the child ends at world y 10.
    pather.IsLocal = true;
    pather.PathType = PathType::CatmullRom;
    pather.PathMode = PathMode::TopDown2D;
    pather.GetTween(&child);
    world.Tick(1);
    EXPECT_NEAR(child.Position().x, 2, 1e-4f);
    EXPECT_NEAR(child.Position().y, 10, 1e-4f);
    EXPECT_NEAR(child.Position().z, 2, 1e-4f);
    EXPECT_NEAR(child.Forward().z, 1, 1e-2f);  // faces along the last leg, +z
}

TEST(DOPather, AComponentOfAnotherKindReachesTheEngineAsNoTarget) {
    World world;
    LogCapture log;
    DOPather pather;
    pather.Path = {{1, 0, 0}};
    engine::Tween t = pather.GetTween(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no target"));
    world.Tick(0.1);
    EXPECT_FALSE(t.IsActive());
}
