/*
 * Checks DOPlayer, which starts, records and ends the tweens of its named entries. Lifecycle
 * events or calls such as PlayNamed and PlayAll start entries; each started tween is recorded
 * under its entry's name, and kill and complete calls work through that record. The tests watch
 * three things: the target's x, the recorded names, and a journal filled by callbacks. A new start
 * first kills what is recorded under the name, so a name can clash only within one call.
 */
#include "game/tweens/tween/DOPlayer.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/tweens/tween/DOMover.h"
#include "game/tweens/tween/TweenPlayerTypes.h"

using namespace engine;
using namespace game;
using Names = std::vector<std::string>;

namespace {

// A player on "Host" whose entries move "Target" (from x = 0) along x, linearly.
class DOPlayerTest : public testing::Test {
protected:
    World world;
    GameObject& host = world.CreateGameObject("Host");
    Transform& target = world.CreateGameObject("Target").GetTransform();
    Names journal;

    static std::shared_ptr<DOMover> MoveX(float x, float duration = 1) {
        auto mover = std::make_shared<DOMover>();
        mover->Duration = duration;
        mover->Ease = Ease::Linear;
        // The y and z flags keep those axes where they are. With linear ease a move from 0 to 4 in
        // one second stands at 2 after half of it, the figure many tests rely on.
        mover->TargetPosition = {ToType::ToY | ToType::ToZ, x, 0, 0};
        return mover;
    }
    TweenDOer Single(std::string name, PlayOptions play, std::shared_ptr<const game::Tween> asset,
                     KillOptions kill = KillOptions::KillDontComplete) {
        TweenDOer e;
        e.Name = std::move(name);
        e.PlayOptions = play;
        e.KillOptions = kill;
        e.Target = &target;
        e.Tween = std::move(asset);
        // The label is copied into the callback, since the entry itself is moved and copied into
        // the player's list.
        const std::string label = e.Name;
        e.OnComplete.Add([this, label] { journal.push_back(label + " complete"); });
        return e;
    }
    // Entries are set before the player wakes, as content loading does it.
    DOPlayer& Player(std::vector<TweenDOer> singles, std::vector<SequenceDOer> sequences = {}) {
        // The batch holds back the wake-up until it goes out of scope at the return. Without it
        // the player would wake inside AddComponent with empty lists, and entries meant for awake
        // or enable would not play.
        World::CreationBatch batch(world);
        auto& player = host.AddComponent<DOPlayer>();
        player.TweenDOers = std::move(singles);
        player.SequenceDOers = std::move(sequences);
        return player;
    }
    float X() const { return target.Position().x; }
};

}  // namespace

TEST_F(DOPlayerTest, AnEntryPlayingOnEnableStartsWithTheSceneAndAgainFromWhereItIsOnEachEnable) {
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4))});
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 2);
    player.SetEnabled(false);  // KillDontComplete: stops where it is
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 2);
    player.SetEnabled(true);
    // The new tween takes a full second for the remaining 2 units, so half a second adds 1.
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 3);  // halfway from 2 to 4
    EXPECT_TRUE(journal.empty());
}

TEST_F(DOPlayerTest, EntriesOnAwakeAndOnStartPlayOnceInOrderOfTheLifecycle) {
    // The list is deliberately not in lifecycle order, so the recorded order must come from awake,
    // enable and start.
    auto& player = Player({Single("OnStart", PlayOptions::PlayOnStart, MoveX(1)),
                           Single("OnEnable", PlayOptions::PlayOnEnabled, MoveX(1)),
                           Single("OnAwake", PlayOptions::PlayOnAwake, MoveX(1)),
                           Single("Never", PlayOptions::DontPlay, MoveX(1))});
    EXPECT_EQ(player.RecordedNames(), (Names{"OnAwake", "OnEnable"}));
    world.Tick(0.1);
    EXPECT_EQ(player.RecordedNames(), (Names{"OnAwake", "OnEnable", "OnStart"}));
    player.SetEnabled(false);
    player.SetEnabled(true);
    world.Tick(0.1);
    // The disable killed and forgot all three records; only the enable entry plays a second time.
    EXPECT_EQ(player.RecordedNames(), (Names{"OnEnable"}));
}

struct DisableCase {
    const char* name;
    KillOptions options;
    float xAfterDisable;  // the tween was halfway, at 2
    float xLater;         // half a second after the disable
    // Whether the player still holds the tween under its name after the disable.
    bool recorded;
    // Whether the entry's own OnComplete ran.
    bool completed;
};

class DOPlayerDisable : public DOPlayerTest, public testing::WithParamInterface<DisableCase> {};

TEST_P(DOPlayerDisable, TreatsTheRunningTweenByItsKillOptions) {
    const DisableCase& c = GetParam();
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4), c.options)});
    world.Tick(0.5);
    player.SetEnabled(false);
    EXPECT_FLOAT_EQ(X(), c.xAfterDisable);
    EXPECT_EQ(player.RecordedNames().size(), c.recorded ? 1u : 0u);
    EXPECT_EQ(journal.size(), c.completed ? 1u : 0u);
    // A tween left running covers 4 units a second, so a quarter second takes it from 2 to 3; the
    // ended ones must not move.
    world.Tick(0.25);
    EXPECT_FLOAT_EQ(X(), c.xLater);
}

// Only Default leaves the tween running and recorded. CompleteWithoutCallbacks still runs the
// entry's OnComplete; what it leaves out are callbacks placed as steps inside a sequence.
INSTANTIATE_TEST_SUITE_P(
    EachOption, DOPlayerDisable,
    testing::Values(DisableCase{"Default", KillOptions::Default, 2, 3, true, false},
                    DisableCase{"KillDontComplete", KillOptions::KillDontComplete, 2, 2, false, false},
                    DisableCase{"KillComplete", KillOptions::KillComplete, 4, 4, false, true},
                    DisableCase{"CompleteWithoutCallbacks", KillOptions::CompleteWithoutCallbacks, 4, 4, false, true},
                    DisableCase{"CompleteWithCallbacks", KillOptions::CompleteWithCallbacks, 4, 4, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DOPlayerTest, ATweenLeftRunningIsReplacedNotDoubledOnTheNextEnable) {
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4), KillOptions::Default)});
    world.Tick(0.5);
    // The handle is taken before the restart, because afterwards the name leads to the new tween.
    engine::Tween first = player.RecordedTween("Slide");
    player.SetEnabled(false);
    player.SetEnabled(true);
    EXPECT_EQ(player.RecordedNames(), (Names{"Slide"}));
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(journal.empty());  // killed, not completed
}

TEST_F(DOPlayerTest, CompletingASequenceRunsItsStepCallbacksAheadOnlyWithCallbacks) {
    for (bool withCallbacks : {true, false}) {
        SCOPED_TRACE(withCallbacks ? "with callbacks" : "without callbacks");
        journal.clear();
        SequenceDOer seq;
        seq.Name = "Steps";
        seq.PlayOptions = PlayOptions::DontPlay;
        seq.Ease = Ease::Linear;
        SequenceTweenData move{TweenType::Append, &target, MoveX(1), 0, 0, {}};
        // Placed at 0.25 s, so it has already run when the test completes the sequence at 0.5 s.
        // The appended callback sits at the end, 1 s, and is the one still ahead.
        SequenceTweenData early{TweenType::InsertCallback, {}, nullptr, 0.25f, 0, {}};
        early.Callback.Add([this] { journal.push_back("early"); });
        SequenceTweenData late{TweenType::AppendCallback, {}, nullptr, 0, 0, {}};
        late.Callback.Add([this] { journal.push_back("late"); });
        seq.Tweens = {move, early, late};
        // No batch is needed: the sequence is DontPlay and is started by hand, after the list is
        // filled.
        DOPlayer& player = world.CreateGameObject("P").AddComponent<DOPlayer>();
        player.SequenceDOers = {seq};
        player.PlayNamed({"Steps"});
        world.Tick(0.5);
        player.CompleteNamed(withCallbacks, {"Steps"});
        EXPECT_EQ(journal, withCallbacks ? (Names{"early", "late"}) : (Names{"early"}));
        EXPECT_TRUE(player.RecordedNames().empty());
    }
}

TEST_F(DOPlayerTest, PlayingANameThatIsPlayingRestartsItWithoutCompletingTheOldTween) {
    auto& player = Player({Single("Slide", PlayOptions::DontPlay, MoveX(4))});
    player.PlayNamed({"Slide"});
    world.Tick(0.5);
    player.PlayNamed({"Slide"});
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_TRUE(journal.empty());
    world.Tick(0.5);
    // The restart runs from 2 to 4, so half its time gives 3; the first tween, had it continued,
    // would have reached 4.
    EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(DOPlayerTest, PlayAllStartsEveryEntryDontPlayIncludedAfterKillingWhatRuns) {
    Transform& other = world.CreateGameObject("Other").GetTransform();
    TweenDOer idle = Single("Idle", PlayOptions::DontPlay, MoveX(8));
    idle.Target = &other;
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4)), idle});
    world.Tick(0.5);
    engine::Tween old = player.RecordedTween("Slide");
    player.PlayAll();
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(player.RecordedNames(), (Names{"Slide", "Idle"}));
    world.Tick(0.5);
    // DontPlay only keeps an entry out of the lifecycle. PlayAll started this one at 0, so halfway
    // to 8 is 4.
    EXPECT_FLOAT_EQ(other.Position().x, 4);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DOPlayerTest, PlayingANameWithoutAnEntryOnlyKillsWhatIsRecordedUnderIt) {
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4))});
    world.Tick(0.5);
    // The record keeps the old key when the entry is renamed, so the call finds a tween to kill
    // but no entry to start.
    player.TweenDOers[0].Name = "Renamed";
    player.PlayNamed({"Slide"});
    EXPECT_TRUE(player.RecordedNames().empty());
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 2);
}

TEST_F(DOPlayerTest, ASequenceStepStartsAtItsPlaceWhateverItsAssetsDelay) {
    auto delayed = MoveX(4);
    // The sequence ignores this delay; if it counted, the target would still be at 0 after half a
    // second.
    delayed->Delay = 1;
    SequenceDOer seq;
    seq.Name = "Run";
    seq.Ease = Ease::Linear;
    seq.Tweens = {SequenceTweenData{TweenType::Append, &target, delayed, 0, 0, {}}};
    Player({}, {seq});
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 2);
}

TEST_F(DOPlayerTest, TwoEntriesOfOneNameFailWithADuplicateKeyWhenTheSecondStarts) {
    Transform& second = world.CreateGameObject("Second").GetTransform();
    TweenDOer twin = Single("NewTween", PlayOptions::DontPlay, MoveX(6));
    // The twin gets its own target so that its tween can be told apart from the first one's.
    twin.Target = &second;
    auto& player = Player(
        {Single("NewTween", PlayOptions::DontPlay, MoveX(4)), twin, Single("After", PlayOptions::DontPlay, MoveX(1))});
    try {
        player.PlayAll();
        FAIL() << "no duplicate-key error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("duplicate key 'NewTween'"), std::string::npos) << e.what();
    }
    // The clash is found on recording, after the twin's tween was built. The first entry stays
    // recorded, the twin's tween runs without a record, and "After" is not reached.
    EXPECT_EQ(player.RecordedNames(), (Names{"NewTween"}));  // the rest of the call did not run
    world.Tick(1);
    EXPECT_FLOAT_EQ(second.Position().x, 6);  // the tween built for the twin plays on, unrecorded
    EXPECT_EQ(player.DuplicateEntryNames(), (Names{"NewTween"}));
}

TEST_F(DOPlayerTest, ASingleAndASequenceOfOneNameOrANameListedTwiceCollideToo) {
    SequenceDOer seq;
    seq.Name = "Both";
    seq.PlayOptions = PlayOptions::DontPlay;
    auto& player = Player({Single("Both", PlayOptions::DontPlay, MoveX(4))}, {seq});
    EXPECT_THROW(player.PlayNamed({"Both"}), std::invalid_argument);
    // Clears what the failed call recorded, so that the next clash can come only from the name
    // being listed twice.
    player.KillAll();
    player.SequenceDOers.clear();
    // The second "Both" collides instead of replacing the first, which shows that kills for the
    // listed names come before the starts.
    EXPECT_THROW(player.PlayNamed({"Both", "Both"}), std::invalid_argument);
}

TEST_F(DOPlayerTest, AnEntryWithoutAnAssetFailsWhenBuiltAndStopsTheCall) {
    auto& player =
        Player({Single("Empty", PlayOptions::DontPlay, nullptr), Single("Slide", PlayOptions::DontPlay, MoveX(4))});
    // The empty entry is first in the list, so the error stops the call before "Slide" is built.
    EXPECT_THROW(player.PlayAll(), std::invalid_argument);
    EXPECT_TRUE(player.RecordedNames().empty());
    EXPECT_EQ(world.Get<Tweens>().ActiveCount(), 0u);
}

TEST_F(DOPlayerTest, ATweenThatEndedByItselfStaysRecordedAndLaterCommandsOnItDoNothing) {
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4))});
    world.Tick(2);
    EXPECT_EQ(journal, (Names{"Slide complete"}));
    EXPECT_EQ(player.RecordedNames(), (Names{"Slide"}));
    // Asking for completion does not run OnComplete again on an ended tween, and an unknown name
    // is passed over. The kill still removes the record.
    player.KillNamed(true, {"Slide", "Unknown"});
    player.CompleteNamed(true, {"Unknown"});
    EXPECT_EQ(journal, (Names{"Slide complete"}));
    EXPECT_TRUE(player.RecordedNames().empty());
}

TEST_F(DOPlayerTest, KillAllAndCompleteAllForgetEverything) {
    Transform& other = world.CreateGameObject("Other").GetTransform();
    TweenDOer second = Single("Second", PlayOptions::PlayOnEnabled, MoveX(8));
    second.Target = &other;
    auto& player = Player({Single("First", PlayOptions::PlayOnEnabled, MoveX(4)), second});
    world.Tick(0.5);
    player.CompleteAll();
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_FLOAT_EQ(other.Position().x, 8);
    EXPECT_EQ(journal, (Names{"First complete", "Second complete"}));
    player.PlayAll();
    world.Tick(0.25);
    // True completes the tweens as they are killed; the record must be empty either way.
    player.KillAll(true);
    EXPECT_TRUE(player.RecordedNames().empty());
}

TEST_F(DOPlayerTest, EntryListsRunWhenTheTweenStartsAndCompletes) {
    TweenDOer entry = Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4));
    entry.OnStart.Add([this] { journal.push_back("start"); });
    Player({entry});
    EXPECT_TRUE(journal.empty());  // the engine starts it at its first update
    // The first tick runs OnStart and reaches the halfway point; the second ends the one-second
    // tween and runs OnComplete.
    world.Tick(0.5);
    world.Tick(0.5);
    EXPECT_EQ(journal, (Names{"start", "Slide complete"}));
}

TEST_F(DOPlayerTest, CallbackListsReachItsParameterlessOperationsByName) {
    // Must come before the list is used, since the list finds the player's operations by name
    // through the type descriptions.
    DescribeTweenPlayerTypes();
    auto& player = Player({Single("Slide", PlayOptions::PlayOnEnabled, MoveX(4))});
    world.Tick(0.5);
    CallbackList list;
    list.Add(player, "CompleteAll");
    list.Invoke();
    EXPECT_FLOAT_EQ(X(), 4);
    list.Clear();
    list.Add(player, "PlayAll");
    // The callbacks run in the order added: PlayAll records "Slide", then KillAll forgets it.
    list.Add(player, "KillAll");
    list.Invoke();
    EXPECT_TRUE(player.RecordedNames().empty());
    EXPECT_NE(TypeRegistry::Global().Find("DOPlayer")->addComponent, nullptr);
}

TEST_F(DOPlayerTest, ReportsEveryRepeatedNameOnceAcrossBothLists) {
    SequenceDOer b, c;
    b.Name = "B";
    c.Name = "C";
    // Nothing may play here, because starting two entries of one name in one call throws.
    b.PlayOptions = c.PlayOptions = PlayOptions::DontPlay;
    auto& player = Player({Single("A", PlayOptions::DontPlay, MoveX(1)), Single("B", PlayOptions::DontPlay, MoveX(1)),
                           Single("A", PlayOptions::DontPlay, MoveX(1)), Single("A", PlayOptions::DontPlay, MoveX(1))},
                          {b, c});
    // "A" occurs three times among the singles and "B" once in either list; both are reported
    // once. "C" is unique and left out.
    EXPECT_EQ(player.DuplicateEntryNames(), (Names{"A", "B"}));
}
