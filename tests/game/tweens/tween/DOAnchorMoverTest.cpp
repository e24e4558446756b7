/*
 * Runs DOAnchorMover against a UI rectangle, by two methods. Moves are checked by their numbers
 * after ticking the world; punches and shakes are checked by tracing the asset's tween and a
 * direct engine call and comparing the two. Because both traces start from a fresh TraceTarget, a
 * difference points to the arguments the asset passed on.
 */
#include "game/tweens/tween/DOAnchorMover.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/TweenTrace.h"

using namespace engine;
using namespace game;
using namespace testing_support;

namespace {

class DOAnchorMoverTest : public testing::Test {
protected:
    World world;
    RectTransform& rect = world.CreateGameObject("UI").AddComponent<RectTransform>();
    DOAnchorMover mover;
    DOAnchorMoverTest() {
        rect.anchoredPosition = {10, 20};
        mover.Duration = 1;
    }
};

}  // namespace

TEST_F(DOAnchorMoverTest, MovesTheAnchoredPositionKeepingFlaggedAxes) {
    // ToY keeps the current y of 20, so the stored 0 is not used and only x travels, from 10 to
    // 50.
    mover.TargetPosition = {ToType::ToY, 50, 0};
    mover.GetTween(&rect);
    world.Tick(1);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(50, 20));
}

TEST_F(DOAnchorMoverTest, SnapsAndPlaysFromInBothForms) {
    mover.TargetPosition = {ToType{}, 0, 0};
    mover.SnapValues = true;
    mover.GetTween(&rect).SetEase(Ease::Linear);
    // A third of the way, x is 10 - 3.3 = 6.7 and y is 20 - 6.6 = 13.4; snapping rounds them to 7
    // and 13.
    world.Tick(0.33);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(7, 13));
    world.Tick(1);
    // The rectangle now rests at (0, 0). From swaps the ends: it jumps to (8, 8) within the call
    // and travels back.
    mover.From = true;
    mover.TargetPosition = {ToType{}, 8, 8};
    mover.GetTween(&rect);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(8, 8));
    world.Tick(1);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 0));
    mover.SetFromPosition = true;
    mover.FromPosition = {-3, -3};
    mover.GetTween(&rect);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(-3, -3));
}

TEST_F(DOAnchorMoverTest, NeedsAUIRectangle) {
    // A plain Transform is refused although it belongs to the same object as the rectangle.
    EXPECT_THROW(mover.GetTween(&rect.GetTransform()), std::invalid_argument);
    EXPECT_THROW(mover.GetTween(nullptr), std::invalid_argument);
}

TEST(DOAnchorMoverPunchAndShake, AskTheEngineWithTheResolvedVector) {
    DOAnchorMover punch;
    punch.Duration = 1;
    punch.Type = DOType::Punch;
    punch.TargetPosition = {ToType{}, 0, 30};
    punch.SnapValues = true;
    auto fromAsset = TraceTween([&](TraceTarget& t) { punch.GetTween(&t.rect); }, AnchoredPositionOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().PunchAnchorPos(t.rect, {0, 30}, 1, {.snapping = true});
        },
        AnchoredPositionOf);
    EXPECT_EQ(fromAsset, fromEngine);

    DOAnchorMover shake;
    shake.Duration = 1;
    shake.Type = DOType::Shake;
    shake.TargetPosition = {ToType::ToX, 0, 30};  // the traced rectangle's x is 4
    shake.Vibrato = 20;
    fromAsset = TraceTween([&](TraceTarget& t) { shake.GetTween(&t.rect); }, AnchoredPositionOf);
    fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().ShakeAnchorPos(t.rect, 1, {4, 30}, {.vibrato = 20});
        },
        AnchoredPositionOf);
    EXPECT_EQ(fromAsset, fromEngine);
}
