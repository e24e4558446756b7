/*
 * Checks that a DOScaler asset drives a transform's local scale. Punch and shake are compared as
 * whole traces with the equivalent Tweens call, while plain scaling and the two From forms are
 * read off a transform in a ticking world. An axis flagged in ToType takes the target's current
 * scale instead of the authored number.
 */
#include "game/tweens/tween/DOScaler.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/TweenTrace.h"

using namespace engine;
using namespace game;
using namespace testing_support;

TEST(DOScaler, APunchWithTheDefaultsIsTheEnginesPunchWithVibrato10AndElasticity1) {
    DOScaler scaler;
    scaler.Duration = 0.5f;
    scaler.Type = DOType::Punch;
    scaler.TargetScale = {ToType{}, 0.2f, 0.2f, 0.2f};
    auto fromAsset = TraceTween([&](TraceTarget& t) { scaler.GetTween(&t.transform); }, LocalScaleOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().PunchScale(t.transform, glm::vec3(0.2f), 0.5f, {.vibrato = 10, .elasticity = 1.0f});
        },
        LocalScaleOf);
    EXPECT_EQ(fromAsset, fromEngine);
    // A punch swings around the starting scale and has to end exactly on it.
    EXPECT_EQ(fromAsset.back(), glm::vec3(1));
}

TEST(DOScaler, ShakesLikeTheEngineWithTheResolvedStrength) {
    DOScaler scaler;
    scaler.Duration = 1;
    scaler.Type = DOType::Shake;
    // With ToY the authored 0 is replaced by the current 1, so the strength is (0.5, 1, 0.5).
    scaler.TargetScale = {ToType::ToY, 0.5f, 0, 0.5f};  // the traced target's y scale is 1
    auto fromAsset = TraceTween([&](TraceTarget& t) { scaler.GetTween(&t.transform); }, LocalScaleOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().ShakeScale(t.transform, 1, {0.5f, 1, 0.5f});
        },
        LocalScaleOf);
    EXPECT_EQ(fromAsset, fromEngine);
}

TEST(DOScaler, ScalesTheLocalScaleAndPlaysFromInBothForms) {
    World world;
    Transform& t = world.CreateGameObject("T").GetTransform();
    DOScaler scaler;
    scaler.Duration = 1;
    scaler.TargetScale = {ToType::ToZ, 2, 3, 0};
    scaler.GetTween(&t);
    world.Tick(1);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 3, 1));

    // The asset and transform carry over from the step before: the scale jumps to 4 and returns to
    // (2, 3, 1).
    scaler.From = true;
    scaler.TargetScale = {ToType{}, 4, 4, 4};
    scaler.GetTween(&t);
    EXPECT_EQ(t.LocalScale(), glm::vec3(4));
    world.Tick(1);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2, 3, 1));

    scaler.SetFromScale = true;
    scaler.FromScale = glm::vec3(0);
    // With a start scale set, the tween runs forwards from 0 to the target of 4 still in the
    // asset.
    scaler.GetTween(&t);
    EXPECT_EQ(t.LocalScale(), glm::vec3(0));
    world.Tick(1);
    EXPECT_EQ(t.LocalScale(), glm::vec3(4));
}
