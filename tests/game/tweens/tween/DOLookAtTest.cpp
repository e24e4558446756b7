/*
 * Checks that the look-at asset passes its point, duration, axis constraint and up vector to the
 * engine, and that the turn ends facing the point. A target it cannot use is not an exception
 * here: the engine logs a warning and the tween is inactive after the next tick.
 */
#include "game/tweens/tween/DOLookAt.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "support/TweenTrace.h"

using namespace engine;
using namespace game;
using namespace testing_support;

TEST(DOLookAt, TurnsLikeTheEngineWithItsConstraintAndUp) {
    DOLookAt look;
    look.Duration = 1;
    look.TargetPosition = {5, 7, -3};
    look.AxisConstraint = AxisConstraint::Y;
    look.Up = {0, 0, 1};
    auto fromAsset = TraceTween([&](TraceTarget& t) { look.GetTween(&t.transform); }, ForwardOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().LookAt(&t.transform, {5, 7, -3}, 1, AxisConstraint::Y, {0, 0, 1});
        },
        ForwardOf);
    EXPECT_EQ(fromAsset, fromEngine);
}

TEST(DOLookAt, FacesThePointInTheEnd) {
    World world;
    Transform& t = world.CreateGameObject("T").GetTransform();
    DOLookAt look;
    look.Duration = 1;
    // From the origin this point lies straight along -z, so the final forward vector has z = -1.
    look.TargetPosition = {0, 0, -4};
    look.GetTween(&t);
    world.Tick(1);
    EXPECT_NEAR(t.Forward().z, -1, 1e-4f);
}

TEST(DOLookAt, AComponentOfAnotherKindReachesTheEngineAsNoTarget) {
    World world;
    RectTransform& rect = world.CreateGameObject("UI").AddComponent<RectTransform>();
    // The capture must exist before GetTween, which is where the warning is logged.
    LogCapture log;
    DOLookAt look;
    look.Duration = 1;
    engine::Tween t = look.GetTween(&rect);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no target"));
    world.Tick(0.1);
    EXPECT_FALSE(t.IsActive());
}
