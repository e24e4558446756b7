/*
 * Exercises the Tweens service through a World ticked by hand: timing, loops, handles, destroyed
 * targets, from-values and the separate kinds of motion. Settings are chained onto the returned
 * handle before the first tick; that tick runs the delay, reads the start value, fires OnStart and
 * writes the first result. Expected numbers are sums of the ticks so far, mostly under a linear
 * ease so that time and progress agree. Ending a tween frees its record for reuse, which is why
 * many checks look at a handle after its tween is gone.
 */
#include "engine/tween/Tweens.h"

#include <string>
#include <vector>

#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include "support/GlmExpect.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The service belongs to the world and is held by reference, so world has to be declared, and
// therefore constructed, before tweens.
class TweensTest : public testing::Test {
protected:
    World world;
    Tweens& tweens = world.Get<Tweens>();
    float value = 0;
    std::vector<std::string> journal;

    // Reads and writes the fixture's value through lambdas, so a test can change value between
    // ticks and see whether the tween picks it up or overwrites it.
    Tween FloatTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    Transform& Object(const char* name = "T", Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent).GetTransform();
    }
    void Run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) world.Tick(step);
    }
};

using testing_support::ExpectNear;

}  // namespace

// --- timing ---------------------------------------------------------------------

TEST_F(TweensTest, AFloatTweenStartsByItselfAndEndsExactlyOnItsValue) {
    Tween t = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { journal.push_back("complete"); });
    world.Tick(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 7.5f);
    // Total time is 1.25 for a run of 1. The surplus is cut off, so the value stops at 10 and does
    // not go on to 12.5.
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    // A further tick shows that completion fires once and is not repeated for an ended tween.
    world.Tick(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
}

TEST_F(TweensTest, WithoutAnEaseTheDefaultOutQuadShapesTheTween) {
    FloatTo(1, 1);
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweensTest, TheDelayHoldsTheTargetAndStartValuesAreReadWhenItEnds) {
    FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        journal.push_back("start at " + std::to_string(int(value)));
    });
    world.Tick(0.25);
    value = 4;  // moved during the delay: the tween starts from here
    // The delay runs out exactly here. The tween starts and writes progress 0, which leaves the 4
    // it has just read.
    world.Tick(0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"start at 4"}));
    EXPECT_FLOAT_EQ(value, 4);
    // Halfway from 4 to 10 is 7. A start read when the tween was made would give 5.
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 7);
    world.Tick(1);
    EXPECT_EQ(journal.size(), 1u);  // OnStart fires once
}

TEST_F(TweensTest, OnStartRunsBeforeTheFirstValueIsWritten) {
    // This setter only journals and leaves value alone, so the recorded text shows what the tween
    // passed in. It is cut to four characters, "0.50".
    tweens.To([&] { return value; }, [&](float v) { journal.push_back("set " + std::to_string(v).substr(0, 4)); }, 1, 1)
        .SetEase(Ease::Linear)
        .OnStart([&] { journal.push_back("start"); });
    world.Tick(0.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "set 0.50"}));
}

TEST_F(TweensTest, AZeroLengthTweenEndsAtItsFirstUpdate) {
    bool completed = false;
    // A duration of 0 is legal and must not divide by zero: the first tick, however short, goes
    // straight to the end and completes.
    FloatTo(3, 0).OnComplete([&] { completed = true; });
    world.Tick(0.01);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_TRUE(completed);
}

TEST_F(TweensTest, NegativeDurationsAndDelaysAreRefused) {
    EXPECT_THROW(FloatTo(1, -1), std::invalid_argument);
    EXPECT_THROW(FloatTo(1, 1).SetDelay(-0.5f), std::invalid_argument);
    // The eases are numbered 0 to 35, so a cast 40 names none of them. The loop type below is cast
    // in the same way. Both are refused when set, not when the tween first runs.
    EXPECT_THROW(FloatTo(1, 1).SetEase(static_cast<Ease>(40)), std::invalid_argument);
    EXPECT_THROW(FloatTo(1, 1).SetLoops(2, static_cast<LoopType>(3)), std::invalid_argument);
}

// Expected values at 1.25 and 2.5 seconds into one-second loops from 0 to 10, then after all loops
// have ended.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    float at1_25, at2_5, atEnd;
};

class TweenLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, RepeatTheirRunAsTheirTypeSays) {
    const LoopCase& c = GetParam();
    World world;
    float value = 0;
    int completions = 0;
    Tween t = world.Get<Tweens>()
                  .To([&] { return value; }, [&](float v) { value = v; }, 10, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completions; });
    // A quarter into the second loop: Restart gives 2.5, Yoyo is on its way back at 7.5, and
    // Incremental has carried the first 10 over to give 12.5.
    world.Tick(1.25);
    EXPECT_NEAR(value, c.at1_25, 1e-4f);
    // Halfway through the third loop. Yoyo runs forwards again and reads 5, and Incremental reads
    // 20 + 5.
    world.Tick(1.25);
    EXPECT_NEAR(value, c.at2_5, 1e-4f);
    // Far past the last loop. An even Yoyo count finishes on a backwards run and so rests at 0,
    // while three Incremental loops rest at 30.
    world.Tick(10);
    EXPECT_NEAR(value, c.atEnd, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(EachType, TweenLoops,
                         testing::Values(LoopCase{"Restart", LoopType::Restart, 3, 2.5f, 5, 10},
                                         LoopCase{"YoyoOdd", LoopType::Yoyo, 3, 7.5f, 5, 10},
                                         LoopCase{"YoyoEven", LoopType::Yoyo, 4, 7.5f, 5, 0},
                                         LoopCase{"Incremental", LoopType::Incremental, 3, 12.5f, 25, 30},
                                         LoopCase{"ZeroPlaysOnce", LoopType::Restart, 0, 10, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, EndlessLoopsRunOnAndCompleteEndsTheLoopTheyAreIn) {
    int completions = 0;
    Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // Loops are counted from 0, so even ones run forwards. A quarter of loop 100 gives 2.5; the
    // tolerance covers float error after such a long time.
    world.Tick(100.25);  // loop 100, forwards again
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(value, 2.5f, 1e-3f);
    world.Tick(1);  // loop 101, backwards
    // An endless tween has no last loop, so completing it uses the loop it is in. In a Yoyo run
    // that depends on direction: an even loop would have ended at 10.
    t.Complete();
    EXPECT_FLOAT_EQ(value, 0);  // the end of a backwards loop is the start value
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float scaled = 0;
    tweens.To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
    FloatTo(1, 1).SetEase(Ease::Linear).SetUpdate(true);
    world.GetTime().SetTimeScale(0);
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0);
    world.GetTime().SetTimeScale(2);
    // At double speed the scaled tween gains 0.5 from this tick. The unscaled one gains only the
    // plain 0.25, on top of the 0.5 it had.
    world.Tick(0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
}

// --- kill, complete and handles ---------------------------------------------------

TEST_F(TweensTest, KillWithoutCompletingLeavesTheTargetWhereItWasAndFiresNothing) {
    Transform& t = Object();
    bool completed = false;
    Tween move = tweens.Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    world.Tick(0.5);
    move.Kill();
    world.Tick(1);
    ExpectNear(t.Position(), {5, 0, 0});
    EXPECT_FALSE(completed);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweensTest, KillCompletingJumpsToTheEndAndFiresOnComplete) {
    Transform& t = Object();
    bool completed = false;
    // The loop count is even, so the last loop would run backwards and end at the origin. Jumping
    // to the plain end value would give 10.
    Tween move = tweens.Move(t, {10, 0, 0}, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { completed = true; });
    world.Tick(0.5);
    move.Kill(true);
    ExpectNear(t.Position(), {0, 0, 0});  // two back-and-forth loops end where they began
    EXPECT_TRUE(completed);
}

TEST_F(TweensTest, CompletingATweenStillInItsDelayFiresOnCompleteButNotOnStart) {
    std::vector<std::string> calls;
    Tween t = FloatTo(8, 1).SetDelay(5).OnStart([&] { calls.push_back("start"); }).OnComplete([&] {
        calls.push_back("complete");
    });
    world.Tick(0.1);
    // Skips the rest of the delay. The tween never began in the ordinary way, so OnStart stays
    // silent although the end value is written and OnComplete fires.
    t.Complete();
    EXPECT_FLOAT_EQ(value, 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
}

TEST_F(TweensTest, CommandsOnAnEndedTweenAreIgnored) {
    int completions = 0;
    Tween t = FloatTo(1, 0.5f).OnComplete([&] { ++completions; });
    world.Tick(1);
    ASSERT_EQ(completions, 1);
    // A marker value that the tween would not write itself, so any late write from the commands
    // below is visible.
    value = 42;
    t.Complete(true);
    t.Kill(true);
    // Setters on an ended tween still return a handle, so chaining works without throwing. From
    // would write to the target at once if it reached a live tween.
    t.SetEase(Ease::InBack).SetLoops(3).SetDelay(1).From();
    world.Tick(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 42);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.Duration(), 0);
    Tween none;
    none.Kill();  // the empty handle is safe as well
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweensTest, AnOldHandleNeverReachesTheTweenThatReusesItsRecord) {
    Tween first = FloatTo(1, 1);
    first.Kill();
    // Takes over the record that first has just given up, so both handles point at the same slot.
    // The old one still has to be told apart from the new.
    Tween second = FloatTo(1, 1).SetEase(Ease::Linear);
    first.Kill();
    first.SetEase(Ease::InQuad);
    // The halfway value tells the two apart: 0.5 is linear, while the old handle's InQuad would
    // have produced 0.25.
    world.Tick(0.5);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweensTest, HandlesOfAWorldThatIsGoneAreInert) {
    // Declared outside the block so that it outlives the world and the service that made its
    // tween.
    Tween orphan;
    {
        World other;
        orphan = other.Get<Tweens>().To([] { return 0.0f; }, [](float) {}, 1, 1);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    // With true this would normally write the end value and fire callbacks, which needs the
    // service. Here it has to return without touching it.
    orphan.Kill(true);
}

TEST_F(TweensTest, KillAllEndsEveryTweenAndCanCompleteThem) {
    Transform& a = Object("A");
    Transform& b = Object("B");
    tweens.Move(a, {1, 0, 0}, 1);
    tweens.Move(b, {2, 0, 0}, 1);
    world.Tick(0.5);
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    // With true the targets jump to their ends. The plain KillAll used elsewhere only ends the
    // tweens.
    tweens.KillAll(true);
    ExpectNear(a.Position(), {1, 0, 0});
    ExpectNear(b.Position(), {2, 0, 0});
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweensTest, CallbacksMayEndTweensAndMakeNewOnesDuringThePass) {
    float other = 0;
    Tween victim;
    // The callback is written before the handle it needs exists, so it goes through this pointer.
    // It has to be set before the first tick, which fires OnStart.
    Tween* self = nullptr;
    Tween killer = FloatTo(1, 0.5f).OnStart([&] {
        victim.Kill();
        self->Kill();
        FloatTo(5, 1);  // made during the pass: first moves next frame
    });
    self = &killer;
    // Made after the killer and therefore updated after it, so the kill arrives before its first
    // write and other stays 0.
    victim = tweens.To([&] { return other; }, [&](float v) { other = v; }, 1, 10);  // updated after the killer
    world.Tick(0.25);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(killer.IsActive());
    EXPECT_FLOAT_EQ(other, 0);
    // The killer ended itself in OnStart, before its first value, and the tween made there waits a
    // frame. So nothing has written value yet.
    EXPECT_FLOAT_EQ(value, 0);
    world.Tick(0.5);
    EXPECT_GT(value, 0);
}

TEST_F(TweensTest, RecordsAreReusedOnceThePoolHasGrown) {
    for (int i = 0; i < 300; ++i) FloatTo(1, 1);
    tweens.KillAll();
    // The size is measured after the kill, since ending tweens frees their records but does not
    // shrink the pool.
    const std::size_t pool = tweens.PoolSize();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 300; ++i) FloatTo(1, 0.1f);
        // The tick is longer than the 0.1 second tweens, so all 300 end and hand back their
        // records before the next round. Without reuse, the five rounds would need 1500 more.
        world.Tick(0.2);
    }
    EXPECT_EQ(tweens.PoolSize(), pool);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// --- destroyed targets -------------------------------------------------------------

TEST_F(TweensTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    GameObject& g = world.CreateGameObject("Doomed");
    int callbacks = 0;
    Tween t = tweens.Move(g.GetTransform(), {5, 0, 0}, 1)
                  .OnStart([&] { ++callbacks; })
                  .OnComplete([&] { ++callbacks; })
                  .SetDelay(0.5f);
    world.Tick(0.1);
    // Only marks the object; it goes at the end of a frame. The tween is still in its 0.5 delay,
    // so the loss has to be noticed even though nothing has been written yet.
    world.Destroy(g);
    world.Tick(0.1);  // destroyed at the end of the last frame
    world.Tick(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(callbacks, 0);
    t.Complete();  // still safe
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweensTest, ALinkedValueTweenStopsWritingOnceItsObjectIsGone) {
    GameObject& owner = world.CreateGameObject("Car");
    int writes = 0;
    // The lambdas tell the service nothing about an object, so the link is what ties this tween's
    // life to the owner.
    Tween t = tweens.To([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1).SetLink(owner);
    world.Tick(0.25);
    EXPECT_EQ(writes, 1);
    world.DestroyImmediate(owner);
    world.Tick(0.25);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(t.IsActive());
}

// --- from-tweens ---------------------------------------------------------------------

TEST_F(TweensTest, FromWithoutAValueJumpsToTheEndAndPlaysBack) {
    Transform& t = Object();
    t.SetPosition({1, 1, 1});
    // From swaps the ends: the target is put at 5 at once, and the place where it stood becomes
    // the goal. After a quarter it is at 5 - 0.25 * 4 = 4.
    tweens.Move(t, {5, 1, 1}, 1).SetEase(Ease::Linear).From();
    ExpectNear(t.Position(), {5, 1, 1});  // at once
    world.Tick(0.25);
    ExpectNear(t.Position(), {4, 1, 1});
    world.Tick(1);
    ExpectNear(t.Position(), {1, 1, 1});
}

TEST_F(TweensTest, FromAValueSetsThatAbsoluteValueAtOnce) {
    Transform& t = Object();
    t.SetPosition({1, 1, 1});
    // Replaces the start and keeps the end: from -3 to 5 the midpoint is 1. The original position
    // of 1 matches that only by chance, so the jump to -3 is checked first.
    tweens.Move(t, {5, 1, 1}, 1).SetEase(Ease::Linear).From(glm::vec3(-3, 1, 1));
    ExpectNear(t.Position(), {-3, 1, 1});
    world.Tick(0.5);
    ExpectNear(t.Position(), {1, 1, 1});
    world.Tick(1);
    ExpectNear(t.Position(), {5, 1, 1});
}

TEST_F(TweensTest, FromNeedsAFittingValueAndATweenThatHasNotStarted) {
    Transform& t = Object();
    // A position has three components, so a two-component start does not fit. A punch refuses even
    // a fitting vector, since it swings around the place where the target stands.
    EXPECT_THROW(tweens.Move(t, {1, 0, 0}, 1).From(glm::vec2(1, 1)), std::invalid_argument);
    EXPECT_THROW(tweens.PunchPosition(t, {1, 0, 0}, 1).From(glm::vec3(1, 1, 1)), std::invalid_argument);
    // A sequence has no value of its own to start from. That is an error of use, so it throws
    // logic_error like the started tween below, not invalid_argument.
    EXPECT_THROW(tweens.CreateSequence().From(), std::logic_error);
    Tween started = tweens.Move(t, {1, 0, 0}, 1);
    world.Tick(0.1);
    EXPECT_THROW(started.From(), std::logic_error);
}

// --- motions ---------------------------------------------------------------------------

TEST_F(TweensTest, WorldAndLocalMovesUnderAMovedParent) {
    Transform& parent = Object("Parent");
    parent.SetPosition({10, 0, 0});
    Transform& world_ = Object("World", &parent);
    Transform& local = Object("Local", &parent);
    tweens.Move(world_, {2, 0, 0}, 1);
    tweens.LocalMove(local, {2, 0, 0}, 1);
    // Both aim at (2, 0, 0), but the local one is measured from the parent at x = 10 and so ends
    // at 12 in the world.
    world.Tick(1);
    ExpectNear(world_.Position(), {2, 0, 0});
    ExpectNear(local.Position(), {12, 0, 0});
}

TEST_F(TweensTest, SnappingWritesWholeNumbers) {
    Transform& t = Object();
    tweens.Move(t, {10, 0, 0}, 1, true).SetEase(Ease::Linear);
    // The unrounded position is 3.3, written as 3. The check uses a tolerance of 0, because
    // snapped values have to be whole exactly.
    world.Tick(0.33);
    ExpectNear(t.Position(), {3, 0, 0}, 0);
    RectTransform& rect = world.CreateGameObject("UI").AddComponent<RectTransform>();
    tweens.SizeDelta(rect, {0, 0}, 1, true).SetEase(Ease::Linear);
    world.Tick(0.33);
    // Shrinking by 0.33 leaves 0.67 of the starting size, so the expected 67 rests on a new
    // RectTransform being 100 by 100.
    EXPECT_EQ(rect.sizeDelta, glm::vec2(67, 67));
}

TEST_F(TweensTest, ScaleAnchoredPositionAndSizeReachTheirEnds) {
    Transform& t = Object();
    RectTransform& rect = world.CreateGameObject("UI").AddComponent<RectTransform>();
    tweens.Scale(t, {2, 3, 4}, 1);
    tweens.AnchorPos(rect, {50, -20}, 1);
    tweens.SizeDelta(rect, {300, 40}, 1);
    world.Tick(1);
    ExpectNear(t.LocalScale(), {2, 3, 4});
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(50, -20));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(300, 40));
}

// Orientation is checked through the forward and up directions, since different Euler angles can
// describe the same rotation. Two directions are needed: forward alone would miss a roll about
// itself.
struct RotateCase {
    const char* name;
    RotateMode mode;
    glm::vec3 start, end;  // Euler degrees
    glm::vec3 forwardAtHalf, upAtHalf, forwardAtEnd, upAtEnd;
};

class RotateModes : public testing::TestWithParam<RotateCase> {};

TEST_P(RotateModes, TravelTheirOwnWay) {
    const RotateCase& c = GetParam();
    World world;
    Transform& t = world.CreateGameObject("R").GetTransform();
    t.SetEulerAngles(c.start);
    // For the two AxisAdd modes the given angles are added to the start rotation, while the other
    // modes treat them as the goal.
    world.Get<Tweens>().Rotate(t, c.end, 1, c.mode).SetEase(Ease::Linear);
    world.Tick(0.5);
    ExpectNear(t.Forward(), c.forwardAtHalf);
    ExpectNear(t.Up(), c.upAtHalf);
    world.Tick(0.5);
    ExpectNear(t.Forward(), c.forwardAtEnd);
    ExpectNear(t.Up(), c.upAtEnd);
}

constexpr float H = 0.70710678f;  // sin 45

// The rows assume that forward is +Z, up is +Y, and a positive turn about Y takes forward towards
// +X. At -45 degrees forward is therefore (-H, 0, H).
INSTANTIATE_TEST_SUITE_P(EachMode, RotateModes,
                         testing::Values(
                             // 0 to 270 about Y the short way is 90 degrees backwards: halfway is -45.
                             RotateCase{"FastTakesTheShortWay",
                                        RotateMode::Fast,
                                        {0, 0, 0},
                                        {0, 270, 0},
                                        {-H, 0, H},
                                        {0, 1, 0},
                                        {-1, 0, 0},
                                        {0, 1, 0}},
                             // Euler angles as given: 540 is a turn and a half, halfway is 270.
                             RotateCase{"Beyond360SpinsAsGiven",
                                        RotateMode::FastBeyond360,
                                        {0, 0, 0},
                                        {0, 540, 0},
                                        {-1, 0, 0},
                                        {0, 1, 0},
                                        {0, 0, -1},
                                        {0, 1, 0}},
                             // Tipped forward 90 about X (facing down, its up along world Z), then 90 added about Y:
                             // about the world's Y the facing stays down and the up turns towards +X...
                             RotateCase{"WorldAxisAdd",
                                        RotateMode::WorldAxisAdd,
                                        {90, 0, 0},
                                        {0, 90, 0},
                                        {0, -1, 0},
                                        {H, 0, H},
                                        {0, -1, 0},
                                        {1, 0, 0}},
                             // ...about its own Y (world Z) the up stays and the facing turns towards +X.
                             RotateCase{"LocalAxisAdd",
                                        RotateMode::LocalAxisAdd,
                                        {90, 0, 0},
                                        {0, 90, 0},
                                        {H, -H, 0},
                                        {0, 0, 1},
                                        {1, 0, 0},
                                        {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweensTest, IncrementalRotationsKeepTurning) {
    Transform& t = Object();
    // Two full loops add 180 degrees and half of the third adds 45, which makes 225. Restart loops
    // would read 45 at the same moment.
    tweens.Rotate(t, {0, 90, 0}, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    world.Tick(2.5);
    EXPECT_NEAR(t.EulerAngles().y, 225, 1e-2f);
}

TEST_F(TweensTest, APunchSwingsAlongItsVectorAndEndsWhereItBegan) {
    Transform& t = Object();
    t.SetLocalPosition({1, 1, 1});
    tweens.PunchPosition(t, {0, 2, 0}, 1, {.vibrato = 4, .elasticity = 0}).SetEase(Ease::Linear);
    // Both extremes begin at the resting height, so lowest changes only if the punch swings below
    // it.
    float highest = 1, lowest = 1;
    for (int i = 0; i < 100; ++i) {
        world.Tick(0.01);
        highest = std::max(highest, t.LocalPosition().y);
        lowest = std::min(lowest, t.LocalPosition().y);
        // The punch vector is zero in x, so that coordinate has to stay put through all swings.
        EXPECT_FLOAT_EQ(t.LocalPosition().x, 1);
    }
    // The full punch would reach 1 + 2 = 3. The bound is lower because the swing is already fading
    // when it peaks.
    EXPECT_GT(highest, 2.5f);    // the first swing nearly reaches the full punch
    EXPECT_FLOAT_EQ(lowest, 1);  // no elasticity: never back past the start
    ExpectNear(t.LocalPosition(), {1, 1, 1});
}

TEST_F(TweensTest, ElasticPunchesSwingBackAndVibratoCountsSwings) {
    Transform& t = Object();
    tweens.PunchScale(t, {1, 0, 0}, 2, {.vibrato = 3, .elasticity = 1}).SetEase(Ease::Linear);
    int turns = 0;
    // The scale rests at 1. A direction of 0 means there is no earlier sample, which keeps the
    // first step from counting as a turn.
    float previous = 1, direction = 0;
    for (int i = 0; i < 200; ++i) {
        world.Tick(0.01);
        float x = t.LocalScale().x;
        float d = x > previous ? 1.0f : -1.0f;
        // A turn is a change of sign between neighbouring steps. Turns lie about 17 samples apart
        // (200 / 12), so steps of 0.01 are fine enough to catch them.
        if (direction != 0 && d != direction) ++turns;
        direction = d;
        previous = x;
    }
    // 3 per second over 2 seconds: 6 oscillations, two turning points each.
    EXPECT_NEAR(turns, 12, 1);
    ExpectNear(t.LocalScale(), {1, 1, 1});
}

TEST_F(TweensTest, AShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
    Transform& t = Object();
    t.SetLocalPosition({5, 5, 5});
    // Fading is switched off, so the strength stays the limit over the whole second. Each axis has
    // its own limit, and a strength of 0 keeps y still.
    tweens.ShakePosition(t, 1, {1, 0, 2}, {.vibrato = 20, .fadeOut = false}).SetEase(Ease::Linear);
    float spread = 0;
    for (int i = 0; i < 100; ++i) {
        world.Tick(0.01);
        glm::vec3 offset = t.LocalPosition() - glm::vec3(5, 5, 5);
        EXPECT_LE(std::abs(offset.x), 1 + 1e-4f);
        EXPECT_FLOAT_EQ(offset.y, 0);
        EXPECT_LE(std::abs(offset.z), 2 + 1e-4f);
        // Records the largest offset, because a shake that did not move at all would also pass the
        // limit checks above.
        spread = std::max(spread, glm::length(offset));
    }
    EXPECT_GT(spread, 0.5f);
    ExpectNear(t.LocalPosition(), {5, 5, 5});
}

TEST_F(TweensTest, ShakesRepeatForTheSameSeedAndFadeOut) {
    // Builds a fresh world per call, so the shake depends on the given seed and options and not on
    // random numbers used up by an earlier sample.
    const auto sample = [](std::uint64_t seed, ShakeOptions options) {
        WorldOptions worldOptions;
        worldOptions.seed = seed;
        World w(worldOptions);
        Transform& t = w.CreateGameObject("S").GetTransform();
        w.Get<Tweens>().ShakeRotation(t, 1, {30, 30, 30}, options).SetEase(Ease::Linear);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            w.Tick(0.05);
            glm::vec3 e = t.LocalEulerAngles();
            // Angles may wrap, so a tilt of -10 can read as 350. Taking the smaller of e and 360 -
            // e gives 10 in both cases, and the length then measures the size of the shake.
            out.push_back(
                glm::length(glm::vec3(std::min(e.x, 360 - e.x), std::min(e.y, 360 - e.y), std::min(e.z, 360 - e.z))));
        }
        return out;
    };
    EXPECT_EQ(sample(7, {}), sample(7, {}));
    EXPECT_NE(sample(7, {}), sample(8, {}));
    EXPECT_NE(sample(7, {}), sample(7, {.mode = ShakeRandomnessMode::Harmonic}));
    std::vector<float> fading = sample(7, {.vibrato = 10});
    // The twenty samples are 0.05 apart: the first five cover up to 0.25 seconds and the last five
    // start at 0.8. Taking the largest of five avoids judging by a moment when the shake passes
    // through its centre.
    float early = *std::max_element(fading.begin(), fading.begin() + 5);
    float late = *std::max_element(fading.end() - 5, fading.end());
    EXPECT_LT(late, early * 0.6f);
}

TEST_F(TweensTest, UIShakesAndPunchesMoveTheRectangleAndReturn) {
    RectTransform& shaken = world.CreateGameObject("Shaken").AddComponent<RectTransform>();
    RectTransform& punched = world.CreateGameObject("Punched").AddComponent<RectTransform>();
    punched.anchoredPosition = {3, 4};
    tweens.ShakeAnchorPos(shaken, 1, {10, 10});
    tweens.PunchAnchorPos(punched, {0, 5}, 1);
    world.Tick(0.3);
    EXPECT_NE(shaken.anchoredPosition, glm::vec2(0, 0));
    // The punch points along y only, so x keeps its 3 exactly.
    EXPECT_EQ(punched.anchoredPosition.x, 3);
    EXPECT_NE(punched.anchoredPosition.y, 4);
    // Total time is 1.3, past both one-second runs. Both have to return to their starting values
    // exactly, not merely close to them.
    world.Tick(1);
    EXPECT_EQ(shaken.anchoredPosition, glm::vec2(0, 0));
    EXPECT_EQ(punched.anchoredPosition, glm::vec2(3, 4));
}

TEST_F(TweensTest, AJumpArcsCountTimesAndLandsOnTheEnd) {
    Transform& t = Object();
    // The numbers after the end point are height 2, two jumps and duration 1, so one arc takes
    // half a second and covers 2 units of x.
    tweens.Jump(t, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    world.Tick(0.25);  // top of the first jump
    ExpectNear(t.Position(), {1, 2, 0});
    world.Tick(0.25);  // touching down between the jumps
    ExpectNear(t.Position(), {2, 0, 0});
    world.Tick(0.5);
    ExpectNear(t.Position(), {4, 0, 0});
}

TEST_F(TweensTest, ALocalJumpTakesItsEndInTheParentsSpace) {
    Transform& parent = Object("Parent");
    parent.SetPosition({0, 10, 0});
    Transform& t = Object("Child", &parent);
    tweens.LocalJump(t, {1, 0, 0}, 1, 1, 1);
    // The end (1, 0, 0) is in the parent's space, and the parent's height of 10 puts it at y = 10
    // in the world.
    world.Tick(1);
    ExpectNear(t.Position(), {1, 10, 0});
}

TEST_F(TweensTest, ALookAtTurnsToFaceThePoint) {
    Transform& t = Object();
    t.SetPosition({0, 0, 0});
    tweens.LookAt(&t, {10, 0, 0}, 1);
    world.Tick(1);
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TweensTest, ALookAtWithAnAxisConstraintTurnsOnlyAboutThatAxis) {
    Transform& t = Object();
    t.SetEulerAngles({20, 0, 0});
    // The point lies 45 degrees up, so an unconstrained turn would change the pitch too. The Y
    // constraint keeps the pitch of 20 and turns only the heading, to 90.
    tweens.LookAt(&t, {10, 10, 0}, 1, AxisConstraint::Y);
    world.Tick(1);
    glm::vec3 e = t.EulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 90, 1e-3f);
}

TEST_F(TweensTest, WithoutATargetALookAtWarnsAndEndsQuietly) {
    LogCapture log;
    bool completed = false;
    // A null target is accepted: the call logs a warning and still returns a usable handle, so the
    // chained OnComplete does not crash. It does not fire either.
    Tween t = tweens.LookAt(nullptr, {1, 0, 0}, 1).OnComplete([&] { completed = true; });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no target"));
    world.Tick(0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweensTest, ALinearPathPassesItsWaypointsAtConstantSpeed) {
    Transform& t = Object();
    // The path begins at the object's own position, here the origin, which is not listed. That
    // makes the first leg 3 long and the whole path 4.
    const glm::vec3 points[] = {{3, 0, 0}, {3, 1, 0}};  // lengths 3 and 1
    Tween path =
        tweens.Path(&t, points, 1, {.type = PathType::Linear, .mode = PathMode::Ignore, .gizmoColor = {0, 1, 0, 1}})
            .SetEase(Ease::Linear);
    EXPECT_EQ(path.PathGizmoColor(), glm::vec4(0, 1, 0, 1));
    // Half of the total length is 2, still on the first leg. If time were shared equally between
    // the legs, the object would already be at the corner.
    world.Tick(0.5);
    ExpectNear(t.Position(), {2, 0, 0});
    world.Tick(0.25);
    ExpectNear(t.Position(), {3, 0, 0});
    world.Tick(0.25);
    ExpectNear(t.Position(), {3, 1, 0});
}

TEST_F(TweensTest, CurvedPathsPassThroughOrEndOnTheirPoints) {
    Transform& a = Object("CatmullRom");
    Transform& b = Object("Bezier");
    const glm::vec3 through[] = {{2, 2, 0}, {4, 0, 0}};
    // A cubic segment takes three points, two controls and an end, with the start taken from the
    // object. Halfway, x = (3 * 0 + 3 * 4 + 4) / 8 = 2 and y = (3 * 2 + 3 * 2) / 8 = 1.5.
    const glm::vec3 bezier[] = {{0, 2, 0}, {4, 2, 0}, {4, 0, 0}};
    tweens.Path(&a, through, 1, {.type = PathType::CatmullRom, .mode = PathMode::Ignore, .resolution = 40})
        .SetEase(Ease::Linear);
    tweens.Path(&b, bezier, 1, {.type = PathType::CubicBezier, .mode = PathMode::Ignore}).SetEase(Ease::Linear);
    world.Tick(0.5);
    ExpectNear(a.Position(), {2, 2, 0}, 0.05f);  // symmetric curve: the middle point halfway
    ExpectNear(b.Position(), {2, 1.5f, 0}, 0.05f);
    world.Tick(0.5);
    ExpectNear(a.Position(), {4, 0, 0});
    ExpectNear(b.Position(), {4, 0, 0});
    // Two points cannot make up a segment of three, so the call is refused when the path is made
    // and not during a tick.
    EXPECT_THROW(tweens.Path(&b, through, 1, {.type = PathType::CubicBezier}), std::invalid_argument);
}

TEST_F(TweensTest, PathModesFaceTheDirectionOfTravel) {
    Transform& full = Object("Full");
    Transform& top = Object("Top");
    Transform& side = Object("Side");
    // A single waypoint gives a straight line from the origin, so the direction of travel is the
    // same wherever the tick lands.
    const glm::vec3 up[] = {{1, 1, 0}};
    tweens.Path(&full, up, 1, {.mode = PathMode::Full3D});
    tweens.Path(&top, up, 1, {.mode = PathMode::TopDown2D});
    tweens.Path(&side, up, 1, {.mode = PathMode::Sidescroller2D});
    world.Tick(0.5);
    ExpectNear(full.Forward(), glm::normalize(glm::vec3(1, 1, 0)));
    ExpectNear(top.Forward(), {1, 0, 0});  // turned about the up axis only
    // A side view keeps the object in the picture plane, so its right axis follows the path and
    // not its forward axis.
    ExpectNear(side.Right(), glm::normalize(glm::vec3(1, 1, 0)));
}

TEST_F(TweensTest, ALocalPathRunsInTheParentsSpace) {
    Transform& parent = Object("Parent");
    parent.SetPosition({0, 0, 10});
    Transform& t = Object("Child", &parent);
    const glm::vec3 points[] = {{0, 5, 0}};
    tweens.LocalPath(&t, points, 1, {.mode = PathMode::Ignore});
    // The waypoint is local, so the parent's z of 10 is added to the world position at the end.
    world.Tick(1);
    ExpectNear(t.Position(), {0, 5, 10});
}

TEST(TweensService, MayBeMadeFirstInsideAnotherPhaseOfTheFrame) {
    // A finger lifted in the input phase can start the game's very first tween.
    World world;
    Transform& t = world.CreateGameObject("T").GetTransform();
    int handlers = 0;
    // Registered before the service exists. If creating it in mid-frame disturbed the list of
    // handlers, some of these would be skipped or run twice, and the count would not be 2 * 3 = 6.
    for (int i = 0; i < 3; ++i) world.AddPhaseHandler(FramePhase::Physics, [&] { ++handlers; });
    world.AddPhaseHandler(FramePhase::Input, [&] {
        // TryGet does not create the service, so this branch runs in the first frame only.
        // Current() then makes it while the input phase is still running.
        if (!world.TryGet<Tweens>()) Tweens::Current().Move(t, {1, 0, 0}, 0.5f);
    });
    world.Tick(0.25);
    // This tick alone is as long as the tween, so the move finishes whether or not it already
    // advanced in the frame that created it.
    world.Tick(0.5);
    EXPECT_EQ(handlers, 6);
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));
}
