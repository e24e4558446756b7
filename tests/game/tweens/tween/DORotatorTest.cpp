/*
 * Checks that a DORotator asset turns a transform the way its settings say. Playback tests build a
 * tween with GetTween, advance the world by hand and compare the resulting rotation. Punch and
 * shake are instead traced next to a direct Tweens call, and the two traces must be equal. The
 * fixture's target sits under a parent turned by 90 degrees about Y, so that world and local
 * results differ.
 */
#include "game/tweens/tween/DORotator.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/TweenTrace.h"

using namespace engine;
using namespace game;
using namespace testing_support;

namespace {

class DORotatorTest : public testing::Test {
protected:
    World world;
    Transform& parent = world.CreateGameObject("Parent").GetTransform();
    Transform& target = world.CreateGameObject("Target", &parent).GetTransform();
    DORotator rotator;

    DORotatorTest() {
        parent.SetEulerAngles({0, 90, 0});
        rotator.Duration = 1;
    }
};

void ExpectSameRotation(const glm::quat& a, const glm::vec3& euler) {
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1. Whole turns are therefore invisible here, and spin tests have to sample halfway.
    EXPECT_NEAR(std::abs(glm::dot(a, QuatFromEuler(euler))), 1.0f, 1e-4f)
        << "expected " << euler.x << ", " << euler.y << ", " << euler.z;
}

}  // namespace

TEST_F(DORotatorTest, ReadsTheCurrentAnglesInZeroTo360) {
    // At (0, -90, 0) the kept Y is read as 270: an Euler spin from 270 to 270 stays put,
    // where -90 would have turned a whole circle.
    target.SetEulerAngles({0, -90, 0});
    rotator.TargetRotation = {ToType::ToY, 0, 0, 0};
    rotator.RotateMode = RotateMode::FastBeyond360;
    rotator.GetTween(&target).SetEase(Ease::Linear);
    world.Tick(0.5);
    ExpectSameRotation(target.Rotation(), {0, 270, 0});
}

TEST_F(DORotatorTest, RotatesTheWorldOrTheLocalRotation) {
    rotator.TargetRotation = {ToType{}, 0, 45, 0};
    rotator.GetTween(&target);
    world.Tick(1);
    ExpectSameRotation(target.Rotation(), {0, 45, 0});
    // The first tween worked in world space, giving 45. Now 45 is local, so the world angle is the
    // parent's 90 plus 45, which is 135.
    rotator.IsLocal = true;
    rotator.GetTween(&target);
    world.Tick(1);
    ExpectSameRotation(target.LocalRotation(), {0, 45, 0});
    ExpectSameRotation(target.Rotation(), {0, 135, 0});
}

TEST_F(DORotatorTest, HandsItsRotateModeToTheEngine) {
    // From the world rotation (0, 90, 0) that the parent gives it.
    rotator.TargetRotation = {ToType{}, 0, 450, 0};
    // The spin covers 450 - 90 = 360 degrees, so half the time at linear ease adds 180 and gives
    // 270.
    rotator.RotateMode = RotateMode::FastBeyond360;
    rotator.GetTween(&target).SetEase(Ease::Linear);
    world.Tick(0.5);
    ExpectSameRotation(target.Rotation(), {0, 270, 0});  // once round: the shortest way would not move
}

TEST_F(DORotatorTest, FromARotationStartsThereAtOnceAndFromNoneTurnsBack) {
    rotator.TargetRotation = {ToType{}, 0, 60, 0};
    rotator.From = true;
    rotator.SetFromRotation = true;
    rotator.FromRotation = {0, 30, 0};
    rotator.GetTween(&target);
    ExpectSameRotation(target.Rotation(), {0, 30, 0});
    world.Tick(1);
    ExpectSameRotation(target.Rotation(), {0, 60, 0});
    // Without a start rotation, From swaps the ends: the target jumps to the asset's 0 and turns
    // back to the 60 it had when GetTween was called.
    rotator.SetFromRotation = false;
    rotator.TargetRotation = {ToType{}, 0, 0, 0};
    rotator.GetTween(&target);
    ExpectSameRotation(target.Rotation(), {0, 0, 0});
    world.Tick(1);
    ExpectSameRotation(target.Rotation(), {0, 60, 0});
}

TEST(DORotatorPunchAndShake, AskTheEngineWithTheResolvedAngles) {
    DORotator punch;
    punch.Duration = 1;
    punch.Type = DOType::Punch;
    // Vibrato and elasticity differ from the asset's defaults of 10 and 1, so a value that was not
    // passed on can show up in the trace.
    punch.Vibrato = 4;
    punch.Elasticity = 0;
    punch.TargetRotation = {ToType{}, 0, 0, 45};
    auto fromAsset = TraceTween([&](TraceTarget& t) { punch.GetTween(&t.transform); }, LocalEulerOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().PunchRotation(t.transform, {0, 0, 45}, 1, {.vibrato = 4, .elasticity = 0});
        },
        LocalEulerOf);
    EXPECT_EQ(fromAsset, fromEngine);

    DORotator shake;
    shake.Duration = 1;
    shake.Type = DOType::Shake;
    shake.TargetRotation = {ToType{}, 20, 0, 0};
    fromAsset = TraceTween([&](TraceTarget& t) { shake.GetTween(&t.transform); }, LocalEulerOf);
    // No options are given here, so the asset's untouched shake defaults have to match the
    // engine's own.
    fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().ShakeRotation(t.transform, 1, {20, 0, 0});
        },
        LocalEulerOf);
    EXPECT_EQ(fromAsset, fromEngine);
}

TEST(DORotator, NeedsATransform) {
    DORotator rotator;
    EXPECT_THROW(rotator.GetTween(nullptr), std::invalid_argument);
}
