/*
 * Plays sequences in a World whose frames are ticked by hand, and compares floats, positions and a
 * journal of callbacks with values worked out from the timeline. A test builds its sequence
 * through the Tweens service and then ticks; steps go in before the first tick, because a started
 * sequence refuses more. Expectations depend on the time accumulated so far, so changing one tick
 * or duration shifts the later ones in the same test.
 */
#include "engine/tween/Sequence.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GlmExpect.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "support/Journal.h"

using namespace engine;

namespace {

using testing_support::Journal;

// Values a to d, tweened from 0 by the steps of a sequence; a journal of callbacks.
class SequenceTest : public testing::Test {
protected:
    World world;
    Tweens& tweens = world.Get<Tweens>();
    float a = 0, b = 0, c = 0, d = 0;
    Journal journal;

    // The lambdas hold the float by reference, so it has to outlive the tween. The getter supplies
    // the start value and the setter receives the results.
    Tween Step(float& value, float duration, float end = 1) {
        return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
    std::function<void()> Note(const std::string& what) {
        return [this, what] { journal.push_back(what); };
    }
    // A linear ease makes timeline position equal elapsed time. With the default OutQuad, the
    // fractions expected after a tick would differ.
    Sequence Linear() {
        Sequence s = tweens.CreateSequence();
        s.SetEase(Ease::Linear);
        return s;
    }
    Transform& Object(const char* name = "T") { return world.CreateGameObject(name).GetTransform(); }
};

using testing_support::ExpectNear;

}  // namespace

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTheirTweens) {
    Sequence s = Linear();
    // Spans: a runs 0 to 1, b 0 to 2, c 2 to 3 and d 0.5 to 1.5. Insert takes an absolute time and
    // does not move the end here.
    s.Append(Step(a, 1)).Join(Step(b, 2)).Append(Step(c, 1)).Insert(0.5f, Step(d, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 3);  // c follows the longer of a and b
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(d, 0);
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(d, 0.5f);
    // Now at 2.5: b ended at 2 and d at 1.5, while c is half a second into its run.
    world.Tick(1.5);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(d, 1);
}

TEST_F(SequenceTest, JoinFollowsTheTweenPlacedLastEvenWhenInserted) {
    Sequence s = Linear();
    // The insert puts b at 1 to 2, and the join gives c the same start. Had c joined a at 0, it
    // would already be finished at 1.5.
    s.Append(Step(a, 2)).Insert(1, Step(b, 1)).Join(Step(c, 1));
    world.Tick(1.5);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(SequenceTest, PrependIntervalMovesEverythingPlacedSoFar) {
    Sequence s = Linear();
    // The prepended second moves a to 1 to 2 and its callback to 2. Then b takes 2 to 3, and the
    // trailing wait stretches the total to 3.5.
    s.Append(Step(a, 1)).AppendCallback(Note("after a")).PrependInterval(1).Append(Step(b, 1)).AppendInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(a, 0);
    world.Tick(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(journal.empty());
    world.Tick(1);
    EXPECT_EQ(journal, (Journal{"after a"}));
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(s.IsActive());  // the appended wait is still running
    world.Tick(1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceInTimelineOrderWhateverOrderTheyWereAddedIn) {
    Sequence s = Linear();
    s.Append(Step(a, 1))
        .InsertCallback(0.75f, Note("three quarters"))
        .InsertCallback(0.25f, Note("a quarter"))
        .InsertCallback(0, Note("start"))
        .AppendCallback(Note("end"));
    s.OnStart(Note("sequence start")).OnComplete(Note("sequence complete"));
    world.Tick(0.1);
    EXPECT_EQ(journal, (Journal{"sequence start", "start"}));
    // One long tick crosses the remaining callback times and the end together, so the order has to
    // come from the timeline and not from separate frames.
    world.Tick(5);
    EXPECT_EQ(journal, (Journal{"sequence start", "start", "a quarter", "three quarters", "end", "sequence complete"}));
}

TEST_F(SequenceTest, CompletingFiresTheStepCallbacksAheadOnlyWhenAsked) {
    for (bool withCallbacks : {true, false}) {
        SCOPED_TRACE(withCallbacks ? "with callbacks" : "without callbacks");
        journal.clear();
        a = b = c = 0;
        Sequence s = Linear();
        // After the prepended wait: a and b over 0.5 to 1.5, c over 2 to 3; callbacks at 1 and 3.
        s.Append(Step(a, 1))
            .Join(Step(b, 1))
            .Insert(1.5f, Step(c, 1))
            .InsertCallback(0.5f, Note("half"))
            .AppendCallback(Note("end"))
            .PrependInterval(0.5f);
        s.OnComplete(Note("complete"));
        world.Tick(1.25);
        EXPECT_EQ(journal, (Journal{"half"}));
        EXPECT_FLOAT_EQ(c, 0);
        // At 1.25 the "half" callback at 1 has passed and "end" at 3 is still ahead. The flag
        // decides only whether "end" fires; OnComplete fires in both cases.
        s.Complete(withCallbacks);
        EXPECT_FLOAT_EQ(a, 1);
        EXPECT_FLOAT_EQ(b, 1);
        EXPECT_FLOAT_EQ(c, 1);
        if (withCallbacks)
            EXPECT_EQ(journal, (Journal{"half", "end", "complete"}));
        else
            EXPECT_EQ(journal, (Journal{"half", "complete"}));
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, NestedTweensKeepOnlyTheirMotionAndDuration) {
    Sequence s = Linear();
    // Only the length of one run survives nesting: the duration is 1, not 3 for the loops or 4
    // with the delay.
    s.Append(Step(a, 1).SetDelay(1).SetEase(Ease::InQuad).SetLoops(3, LoopType::Yoyo).SetUpdate(true));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    world.GetTime().SetTimeScale(0.5f);
    // At half time scale this second is 0.5 on the timeline. An InQuad of its own would give 0.25
    // here, and unscaled time would have finished the step.
    world.Tick(1);
    EXPECT_FLOAT_EQ(a, 0.5f);  // no delay, no ease of its own, the sequence's scaled time
    world.Tick(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TheSequencesOwnEaseShapesItsWholeTimeline) {
    Sequence s = tweens.CreateSequence();  // the default ease, OutQuad
    // The timeline is 2 long. OutQuad at half time gives 0.75, which is position 1.5: a is over
    // and b is halfway.
    s.Append(Step(a, 1)).Append(Step(b, 1));
    world.Tick(1);  // halfway in time is three quarters along the timeline
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, ATweenAfterAnotherOnTheSameTargetStartsWhereThatOneEnded) {
    Transform& t = Object();
    Sequence s = Linear();
    // The second move reads its start when the timeline reaches it. It starts from x = 1, so only
    // y changes; a start read at build time would pull x back to 0.
    s.Append(tweens.Move(t, {1, 0, 0}, 1)).Append(tweens.Move(t, {1, 1, 0}, 1));
    world.Tick(1.5);
    ExpectNear(t.Position(), {1, 0.5f, 0});
}

TEST_F(SequenceTest, RestartLoopsRewindTheTargetsAndReplayTheCallbacks) {
    Transform& t = Object();
    Sequence s = Linear();
    s.Append(tweens.Move(t, {1, 0, 0}, 1)).Append(tweens.Move(t, {1, 1, 0}, 1)).AppendCallback(Note("lap"));
    s.SetLoops(2);
    // A lap lasts 2 seconds, so 2.5 is a quarter of the way into the second lap. The first move
    // plays again from the origin, not from where lap one ended.
    world.Tick(2.5);
    ExpectNear(t.Position(), {0.5f, 0, 0});
    EXPECT_EQ(journal, (Journal{"lap"}));
    world.Tick(2);
    ExpectNear(t.Position(), {1, 1, 0});
    EXPECT_EQ(journal, (Journal{"lap", "lap"}));
}

TEST_F(SequenceTest, YoyoSequencesPlayTheirTimelineBackwards) {
    Sequence s = Linear();
    s.Append(Step(a, 1)).InsertCallback(0.5f, Note("middle")).SetLoops(2, LoopType::Yoyo);
    // The way back is 0.25 old, so a has fallen from 1 to 0.75. The callback at 0.5 is crossed
    // again in the next tick.
    world.Tick(1.25);
    EXPECT_FLOAT_EQ(a, 0.75f);
    world.Tick(1);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(journal, (Journal{"middle", "middle"}));  // passed on the way out and back
}

TEST_F(SequenceTest, KillingASequenceLeavesItsTargetsWhereTheyAre) {
    Transform& t = Object();
    Tween move = tweens.Move(t, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Sequence s = Linear();
    s.Append(move).OnComplete(Note("complete"));
    world.Tick(0.5);
    // Killing the sequence ends the nested move too, so its own handle turns inactive and the
    // position stays at the halfway point.
    s.Kill();
    world.Tick(1);
    ExpectNear(t.Position(), {1, 0, 0});
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetIsDestroyedIsSkippedAndTheRestPlaysOn) {
    GameObject& doomed = world.CreateGameObject("Doomed");
    Sequence s = Linear();
    s.Append(tweens.Move(doomed.GetTransform(), {1, 0, 0}, 1)).Join(Step(a, 2)).OnComplete(Note("complete"));
    world.Tick(0.5);
    // The removal takes effect at the end of a frame, so the next tick still runs with the object
    // marked for destruction.
    world.Destroy(doomed);
    world.Tick(0.5);
    world.Tick(1.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(journal, (Journal{"complete"}));
}

TEST_F(SequenceTest, SequencesNestAndTheInnerOnesEaseIsIgnored) {
    Sequence inner = tweens.CreateSequence();
    inner.Append(Step(a, 1)).Append(Step(b, 1)).SetEase(Ease::InQuint);
    Sequence outer = Linear();
    outer.Append(Step(c, 1)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    // The inner sequence fills 1 to 3, so this is 1.5 into it. Its InQuint would put it at about
    // 0.47, with a not even half done.
    world.Tick(2.5);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, AnUnscaledSequenceWaitsItsDelayAndRunsAtTimeScaleZero) {
    Sequence s = Linear();
    s.Append(Step(a, 1)).SetDelay(0.5f).SetUpdate(true);
    world.GetTime().SetTimeScale(0);
    // Half of the second goes to the delay and half to the step, although scaled time stands
    // still.
    world.Tick(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, NestedTweensFireTheirOwnCallbacksAsTheTimelinePassesThem) {
    Sequence s = Linear();
    s.Append(Step(a, 1).OnStart(Note("a start")).OnComplete(Note("a complete")));
    s.Append(Step(b, 1).OnComplete(Note("b complete")));
    world.Tick(1.5);
    EXPECT_EQ(journal, (Journal{"a start", "a complete"}));
    // Passing false silences the callback of the nested tween b as well, even though b is carried
    // to its end.
    s.Complete(false);
    EXPECT_EQ(journal, (Journal{"a start", "a complete"}));
}

TEST_F(SequenceTest, IsBuiltBeforeItStartsFromTweensThatHaveNot) {
    Sequence s = Linear();
    Tween ended = Step(a, 1);
    ended.Kill();
    EXPECT_THROW(s.Append(ended), std::invalid_argument);
    EXPECT_THROW(s.Append(s), std::invalid_argument);
    Tween running = Step(b, 5);
    Tween fresh = Step(c, 1);
    s.Append(fresh);
    EXPECT_THROW(s.Join(fresh), std::invalid_argument);  // already in a sequence
    EXPECT_THROW(s.AppendInterval(-1), std::invalid_argument);
    EXPECT_THROW(s.Insert(-1, Step(d, 1)), std::invalid_argument);
    world.Tick(0.1);
    // Bad arguments give invalid_argument, while a call that comes too late gives logic_error. The
    // tick above started both the sequence and the loose tween.
    EXPECT_THROW(s.Append(Step(d, 1)), std::logic_error);
    Sequence other = Linear();
    EXPECT_THROW(other.Append(running), std::logic_error);
}

TEST_F(SequenceTest, CommandsOnANestedTweenAreIgnoredWithAWarning) {
    LogCapture log;
    Tween step = Step(a, 1).SetEase(Ease::Linear);
    Sequence s = Linear();
    s.Append(step);
    EXPECT_TRUE(step.IsNested());
    // A nested tween is driven by its sequence, so both commands leave it running and it still
    // reaches 0.5 on time.
    step.Kill();
    step.Complete();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "part of a sequence"));
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
}
