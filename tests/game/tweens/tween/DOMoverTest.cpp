/*
 * Checks how DOMover turns its stored settings into an engine tween. GetTween resolves the flagged
 * axes against the target, picks world or local space, and starts the tween, which then advances
 * only when the world ticks. The fixture gives the moves known numbers under a shifted parent, so
 * world and local results cannot be confused. Punches and shakes are compared with direct engine
 * calls instead.
 */
#include "game/tweens/tween/DOMover.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/GlmExpect.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "support/TweenTrace.h"

using namespace engine;
using namespace game;
using namespace testing_support;

namespace {

class DOMoverTest : public testing::Test {
protected:
    World world;
    Transform& parent = world.CreateGameObject("Parent").GetTransform();
    Transform& target = world.CreateGameObject("Target", &parent).GetTransform();
    DOMover mover;

    DOMoverTest() {
        // The parent is placed first. The target is then set to world (5, 6, 7), which is local
        // (-5, 6, 7); moving the parent afterwards would carry the target along.
        parent.SetPosition({10, 0, 0});
        target.SetPosition({5, 6, 7});
        mover.Duration = 1;
        mover.TargetPosition = {ToType{}, 1, 2, 3};
    }
    void Play(float seconds = 1) { world.Tick(seconds); }
};

}  // namespace

TEST_F(DOMoverTest, WithoutFlagsMovesToTheStoredWorldPoint) {
    mover.GetTween(&target);
    Play();
    ExpectNear(target.Position(), {1, 2, 3});
}

TEST_F(DOMoverTest, AFlaggedAxisKeepsTheTargetsCurrentCoordinate) {
    // Only the flags change; the stored (1, 2, 3) from the fixture stays, so y = 2 gives way to
    // the current 6.
    mover.TargetPosition.ToType = ToType::ToY;
    mover.GetTween(&target);
    Play();
    ExpectNear(target.Position(), {1, 6, 3});
}

TEST_F(DOMoverTest, WithEveryFlagSetADefaultMoveStaysPut) {
    mover.TargetPosition.ToType = ToType::ToX | ToType::ToY | ToType::ToZ;
    mover.GetTween(&target);
    // Checked halfway, so a tween that left the point and came back would show.
    Play(0.5);
    ExpectNear(target.Position(), {5, 6, 7});
}

TEST_F(DOMoverTest, ALocalMoveReadsAndWritesTheLocalPosition) {
    mover.IsLocal = true;
    mover.TargetPosition.ToType = ToType::ToZ;  // keeps the local z, which is 7
    mover.GetTween(&target);
    Play();
    ExpectNear(target.LocalPosition(), {1, 2, 7});
    ExpectNear(target.Position(), {11, 2, 7});
}

TEST_F(DOMoverTest, FromWithoutAPositionJumpsToThePointAndMovesBack) {
    mover.From = true;
    mover.GetTween(&target);
    // No tick has passed yet: the jump to the stored point happens inside GetTween, and the old
    // position becomes the end.
    ExpectNear(target.Position(), {1, 2, 3});
    Play();
    ExpectNear(target.Position(), {5, 6, 7});
}

// With its own start position the direction is the normal one again: from (-1, -1, -1) to the
// stored point.
TEST_F(DOMoverTest, FromAPositionStartsThereAtOnce) {
    mover.From = true;
    mover.SetFromPosition = true;
    mover.FromPosition = {-1, -1, -1};
    mover.GetTween(&target);
    ExpectNear(target.Position(), {-1, -1, -1});
    Play();
    ExpectNear(target.Position(), {1, 2, 3});
}

TEST_F(DOMoverTest, UnknownTypesMoveAsDefault) {
    // A number read from content may match no DOType; the mover then falls back to a plain move.
    mover.Type = static_cast<DOType>(5);
    mover.GetTween(&target);
    Play();
    ExpectNear(target.Position(), {1, 2, 3});
}

TEST_F(DOMoverTest, TheAssetsOwnTimingIsLeftToThePlayer) {
    // GetTween applies none of these three settings, so whoever plays the tween must. If InQuad
    // were used, half the time would cover a quarter of the way and give (4, 5, 6).
    mover.Delay = 5;
    mover.LoopCount = 3;
    mover.Ease = Ease::InQuad;
    engine::Tween t = mover.GetTween(&target);
    Play(0.5);
    ExpectNear(target.Position(), {2, 3, 4});  // the engine's default ease from the first frame: 0.75 of the way
    Play(0.5);
    EXPECT_FALSE(t.IsActive());  // one run only
}

TEST_F(DOMoverTest, EachCallBuildsAnIndependentTweenFromTheTargetsStateThen) {
    Transform& other = world.CreateGameObject("Other").GetTransform();
    mover.TargetPosition.ToType = ToType::ToX;
    engine::Tween first = mover.GetTween(&target);
    engine::Tween second = mover.GetTween(&other);
    // The first tween dies before any tick, so its target stays at (5, 6, 7). The second read its
    // own target's x, 0, and is not touched by the kill.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    Play();
    ExpectNear(other.Position(), {0, 2, 3});
    ExpectNear(target.Position(), {5, 6, 7});
}

TEST_F(DOMoverTest, AMissingTargetOrOneOfTheWrongKindFails) {
    RectTransform& rect = world.CreateGameObject("UI").AddComponent<RectTransform>();
    EXPECT_THROW(mover.GetTween(nullptr), std::invalid_argument);
    try {
        mover.GetTween(&rect);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("DOMover"), std::string::npos);
    }
    // The target is checked before anything is started, so neither refused call leaves a tween
    // behind.
    EXPECT_EQ(world.Get<Tweens>().ActiveCount(), 0u);
}

// Punches and shakes ask the engine for exactly its own punch and shake, with the
// resolved vector: a flagged axis carries the target's current coordinate into it.
TEST(DOMoverPunchAndShake, AskTheEngineWithTheResolvedVector) {
    DOMover punch;
    punch.Duration = 1;
    punch.Type = DOType::Punch;
    punch.TargetPosition = {ToType::ToX, 0, 1, 0};  // the traced target stands at x = 1
    punch.SnapValues = true;
    auto fromAsset = TraceTween([&](TraceTarget& t) { punch.GetTween(&t.transform); }, LocalPositionOf);
    auto fromEngine = TraceTween(
        [](TraceTarget& t) {
            // The asset sets neither vibrato nor elasticity, so 10 and 1 stand for its defaults; x
            // = 1 comes from the flag.
            t.world.Get<Tweens>().PunchPosition(t.transform, {1, 1, 0}, 1,
                                                {.vibrato = 10, .elasticity = 1, .snapping = true});
        },
        LocalPositionOf);
    EXPECT_EQ(fromAsset, fromEngine);

    DOMover shake;
    shake.Duration = 1;
    shake.Type = DOType::Shake;
    shake.TargetPosition = {ToType{}, 0.5f, 0, 2};
    shake.Randomness = 45;
    shake.Fadeout = false;
    fromAsset = TraceTween([&](TraceTarget& t) { shake.GetTween(&t.transform); }, LocalPositionOf);
    fromEngine = TraceTween(
        [](TraceTarget& t) {
            t.world.Get<Tweens>().ShakePosition(t.transform, 1, {0.5f, 0, 2},
                                                {.vibrato = 10,
                                                 .randomness = 45,
                                                 .snapping = false,
                                                 .fadeOut = false,
                                                 .mode = ShakeRandomnessMode::Full});
        },
        LocalPositionOf);
    EXPECT_EQ(fromAsset, fromEngine);
    // Guards the comparison above, which two motionless traces would also pass.
    EXPECT_NE(fromAsset.front(), fromAsset.back());
}
