/*
 * Checks how a SequenceDOer turns its list of steps into one engine sequence. The helpers build
 * steps that move a target or write to a journal, and the tests tick the world and compare
 * positions and journal entries with the expected timeline. Failure cases also check that a
 * sequence that could not be built leaves no step playing by itself.
 */
#include "game/tweens/tween/SequenceDOer.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/tweens/tween/DOMover.h"

using namespace engine;
using namespace game;
using Names = std::vector<std::string>;

namespace {

// Three targets A, B, C moved along x from 0 by one-second steps.
class SequenceDOerTest : public testing::Test {
protected:
    World world;
    Transform& a = world.CreateGameObject("A").GetTransform();
    Transform& b = world.CreateGameObject("B").GetTransform();
    Transform& c = world.CreateGameObject("C").GetTransform();
    SequenceDOer entry;
    Names journal;

    SequenceDOerTest() {
        entry.Name = "Run";
        entry.Ease = Ease::Linear;
    }
    // The y and z axes keep their current values, so only x moves, over one second.
    static std::shared_ptr<DOMover> MoveX(float x) {
        auto mover = std::make_shared<DOMover>();
        mover->Duration = 1;
        mover->TargetPosition = {ToType::ToY | ToType::ToZ, x, 0, 0};
        return mover;
    }
    // A step without a target gets no tween asset either, which suits waits and callbacks.
    SequenceTweenData Step(TweenType type, Transform* target = nullptr, float time = 0) {
        SequenceTweenData step;
        step.TweenType = type;
        step.Target = target;
        step.Tween = target ? MoveX(1) : nullptr;
        // Both times are filled so that one argument serves inserted steps and waits alike.
        step.InsertTime = step.IntervalTime = time;
        return step;
    }
    SequenceTweenData Call(TweenType type, const std::string& what, float time = 0) {
        SequenceTweenData step = Step(type, nullptr, time);
        // The text is captured by value because the callback runs long after this call has
        // returned.
        step.Callback.Add([this, what] { journal.push_back(what); });
        return step;
    }
};

}  // namespace

TEST_F(SequenceDOerTest, PlacesEveryKindOfStep) {
    // Before the prepended wait, A and B run from 0 to 1, the wait ends at 2 where its callback
    // sits, C runs from 0.5 to 1.5 and the other callback is at 0.25. The last step shifts these
    // by 1, so the callbacks fire at 1.25 and 3, and the total is 3.
    entry.Tweens = {Step(TweenType::Append, &a),
                    Step(TweenType::Join, &b),
                    Step(TweenType::AppendInverval, nullptr, 1),
                    Call(TweenType::AppendCallback, "after the wait"),
                    Step(TweenType::Insert, &c, 0.5f),
                    Call(TweenType::InsertCallback, "at 0.25", 0.25f),
                    Step(static_cast<TweenType>(9), &c),  // unknown: skipped
                    Step(TweenType::PrependInterval, nullptr, 1)};
    engine::Tween t = entry.GetTween();
    EXPECT_TRUE(t.IsSequence());
    EXPECT_FLOAT_EQ(t.Duration(), 3);
    world.Tick(1.5);  // everything moved one second later by the prepended wait
    EXPECT_FLOAT_EQ(a.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(b.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(c.Position().x, 0);
    EXPECT_EQ(journal, (Names{"at 0.25"}));
    world.Tick(1.5);
    EXPECT_FLOAT_EQ(c.Position().x, 1);
    EXPECT_EQ(journal, (Names{"at 0.25", "after the wait"}));
}

TEST_F(SequenceDOerTest, AppliesItsOwnTimingNotTheStepAssets) {
    SequenceTweenData step = Step(TweenType::Append, &a);
    auto stepAsset = MoveX(1);
    // These three settings must have no effect inside the sequence; with InQuad, for example, the
    // first check would read 0.25 instead of 0.5.
    stepAsset->Delay = 1;
    stepAsset->Ease = Ease::InQuad;
    stepAsset->LoopCount = 5;
    step.Tween = stepAsset;
    entry.Tweens = {step};
    entry.Delay = 0.5f;
    entry.LoopCount = 2;
    entry.LoopType = LoopType::Yoyo;
    entry.IgnoreTimeScale = true;
    world.GetTime().SetTimeScale(0);
    engine::Tween t = entry.GetTween();
    // Half of this second is the entry's delay and half is movement, counted although the time
    // scale is 0. The next second ends 1.5 seconds into two one-second loops.
    world.Tick(1);
    EXPECT_FLOAT_EQ(a.Position().x, 0.5f);
    world.Tick(1);
    EXPECT_FLOAT_EQ(a.Position().x, 0.5f);  // on its way back
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(a.Position().x, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(SequenceDOerTest, RunsItsListsWhenTheSequenceStartsAndCompletes) {
    entry.Tweens = {Step(TweenType::Append, &a)};
    entry.OnStart.Add([this] { journal.push_back("start"); });
    entry.OnComplete.Add([this] { journal.push_back("complete"); });
    entry.GetTween();
    // One tick runs past the whole sequence, and the start list must still come before the
    // completion list.
    world.Tick(2);
    EXPECT_EQ(journal, (Names{"start", "complete"}));
}

TEST_F(SequenceDOerTest, AStepWithoutAnAssetFailsAndNothingOfTheSequencePlays) {
    SequenceTweenData empty = Step(TweenType::Join, &b);
    empty.Tween = nullptr;
    // The valid step comes first, so its tween could already exist when the second step fails.
    entry.Tweens = {Step(TweenType::Append, &a), empty};
    try {
        entry.GetTween();
        // Reached when nothing was thrown; FAIL records the failure and leaves the test.
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The message has to give the entry's name, the step's index counted from 0 and its kind.
        EXPECT_NE(std::string(e.what()).find("'Run': step 1 (Join)"), std::string::npos) << e.what();
    }
    world.Tick(1);
    EXPECT_FLOAT_EQ(a.Position().x, 0);
    EXPECT_EQ(world.Get<Tweens>().ActiveCount(), 0u);
}

TEST_F(SequenceDOerTest, AStepThatCannotBePlacedDoesNotPlayOnAlone) {
    // The asset and target are fine here; it is the negative insert time that is refused.
    entry.Tweens = {Step(TweenType::Insert, &a, -1)};
    EXPECT_THROW(entry.GetTween(), std::invalid_argument);
    world.Tick(1);
    EXPECT_FLOAT_EQ(a.Position().x, 0);
}
