/*
 * Checks the jump asset's end point and its hand-over of power, count, duration and snapping to
 * the engine. One test reads the final local position under a moved parent, the other compares
 * traces with a direct Jump call.
 */
#include "game/tweens/tween/DOJumper.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/TweenTrace.h"

using namespace engine;
using namespace game;
using namespace testing_support;

TEST(DOJumper, ALocalJumpKeepsTheWorldCoordinateOfAFlaggedAxisAsALocalOne) {
    World world;
    Transform& parent = world.CreateGameObject("Parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    Transform& child = world.CreateGameObject("Child", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});  // world x 11
    DOJumper jumper;
    jumper.Duration = 1;
    jumper.IsLocal = true;
    // The flag drops the stored 99 and takes the child's world x, 11. With IsLocal that number is
    // written as a local x, so the child ends at world x 21.
    jumper.EndPosition = {ToType::ToX, 99, 2, 3};
    jumper.JumpPower = 1;
    jumper.JumpCount = 1;
    jumper.GetTween(&child);
    world.Tick(1);
    EXPECT_EQ(child.LocalPosition(), glm::vec3(11, 2, 3));
}

TEST(DOJumper, JumpsLikeTheEngineWithItsPowerAndCount) {
    DOJumper jumper;
    jumper.Duration = 1;
    // ToZ replaces the stored 0 with the traced target's z of 3, hence the end (4, 0, 3).
    jumper.EndPosition = {ToType::ToZ, 4, 0, 0};
    jumper.JumpPower = 2;
    jumper.JumpCount = 3;
    jumper.SnapValues = true;
    auto fromAsset = TraceTween([&](TraceTarget& t) { jumper.GetTween(&t.transform); }, PositionOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().Jump(t.transform, {4, 0, 3}, 2, 3, 1, true);
        },
        PositionOf);
    EXPECT_EQ(fromAsset, fromEngine);
    EXPECT_EQ(fromAsset.back(), glm::vec3(4, 0, 3));
}

TEST(DOJumper, NeedsATransform) {
    DOJumper jumper;
    EXPECT_THROW(jumper.GetTween(nullptr), std::invalid_argument);
}
