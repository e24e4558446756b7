/*
 * Follows single windmills through a running level: the steps by which they charge stations, the
 * catch-up for time away, and what a drop does. World time schedules the steps, while the wall
 * clock dates the last one so that a restore can credit the idle time; tests move that clock on by
 * hand. A step adds 1 to the current station, and once that is full the next station takes over.
 * Speed starts at 0.5 steps a second by default and doubles with each level up to 3. Finger events
 * are queued and act on the next tick, so a tick follows them before the result is checked.
 */
#include "game/windmills/Windmill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/effects/Rotator.h"
#include "engine/render/MeshRenderer.h"
#include "support/game/WindmillLevel.h"

using namespace game;

namespace windmill_test {
namespace {

std::string Record(int id, int level, double lastGenerationTime) {
    // Three decimals keep fractions of a second, which the catch-up tests need for offsets such as
    // 10.5 s.
    return fmt::format(R"({{"Id":{},"Level":{},"LastGenerationTime":{:.3f}}})", id, level, lastGenerationTime);
}
// By default the first station is open and empty and the second is locked, so production starts in
// station 0. A test that needs charge already stored passes its own stations.
std::string Progression(
    const std::string& windmills,
    const std::string& chargers =
        R"({"Id":0,"IsUnlocked":true,"ChargedAmount":0.0},{"Id":1,"IsUnlocked":false,"ChargedAmount":0.0})") {
    return R"({"Windmills":[)" + windmills + R"(],"Chargers":[)" + chargers +
           R"(],"Currency":100000,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1})";
}

// --- production ----------------------------------------------------------------------

TEST_F(WindmillLevel, ALevelOneWindmillStepsEveryTwoSecondsALevelThreeOneEveryHalfSecond) {
    // Dated now, so there is no idle time to credit and the charge counted below comes from live
    // steps alone.
    WriteProgression(Progression(Record(3, 3, UtcSeconds())));
    Game& g = Start();
    Windmill& levelThree = *g.On(3);
    EXPECT_FLOAT_EQ(levelThree.ProductionSpeed(), 2.0f);  // 0.5 x 2 x 2
    g.entities->PurchaseWindmill();
    Windmill& levelOne = *g.On(0);
    // Just after the purchase the distance to the next step is one whole interval: 1 / 0.5 = 2 s.
    EXPECT_FLOAT_EQ(levelOne.NextChargeTime() - g.Now(), 2.0f);

    // Eight seconds: four steps of the first, sixteen of the second, into the same station.
    g.Run(8);
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 20.0f);
    EXPECT_FLOAT_EQ(levelOne.NextChargeTime() - g.Now(), 2.0f);
}

TEST_F(WindmillLevel, WhileSpedUpALevelThreeWindmillStepsEveryThirdOfASecondAndItsPropellersTurnFaster) {
    WriteProgression(Progression(Record(0, 3, UtcSeconds())));
    Game& g = Start();
    Windmill& w = *g.On(0);
    auto* spinner = w.GetGameObject().GetTransform().Find("Propeller")->GetGameObject().GetComponent<engine::Rotator>();
    // The authored rate is 90, as the level one test below shows: 90 x 4 = 360 here, and 90 x 12 =
    // 1080 while sped up.
    EXPECT_EQ(spinner->rotationRate, glm::vec3(0, 360, 0));  // 2 / 0.5 times the authored rate

    g.Feed().Down(0, g.ScreenOf({10, 0, 20}));  // empty ground
    g.Tick();
    EXPECT_TRUE(w.IsSpedUpByTap());
    // The tap multiplies the speed by 1.5: 2 x 1.5 = 3.
    EXPECT_FLOAT_EQ(w.ProductionSpeed(), 3.0f);
    EXPECT_EQ(spinner->rotationRate, glm::vec3(0, 1080, 0));  // 3 x 2 (propeller factor) / 0.5

    while (g.Station(0).ChargedAmount() == 0) g.Tick();  // the step scheduled before the speed-up
    // A speed-up does not move a step already scheduled, so the new interval can be measured only
    // after that step has fallen and set the next one.
    EXPECT_NEAR(w.NextChargeTime() - g.Now(), 1.0f / 3, 1e-5);
}

TEST_F(WindmillLevel, ALevelOneWindmillWithoutSpeedUpSpinsAtItsAuthoredRate) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    auto* spinner =
        g.On(0)->GetGameObject().GetTransform().Find("Propeller")->GetGameObject().GetComponent<engine::Rotator>();
    EXPECT_EQ(spinner->rotationRate, glm::vec3(0, 90, 0));
    EXPECT_TRUE(spinner->isOn);
}

TEST_F(WindmillLevel, ADownOverAScreenControlSpeedsNothingUpAndAnUpOverOneEndsNothing) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    Windmill& w = *g.On(0);
    bool overGui = true;
    // The lambda holds overGui by reference, so flipping the flag changes the answer for the
    // events that follow.
    g.world.Get<engine::Fingers>().SetUiHitTest([&overGui](glm::vec2) { return overGui; });
    g.Feed().Down(0, {5, 5});
    g.Tick();
    EXPECT_FALSE(w.IsSpedUpByTap());
    g.Feed().Up(0, {5, 5});
    g.Tick();

    overGui = false;
    g.Feed().Down(1, g.ScreenOf({10, 0, 20}));
    g.Tick();
    ASSERT_TRUE(w.IsSpedUpByTap());
    // The finger went down on the game view and lifts over a control. That lift is not taken as
    // the end of the tap, so the speed-up stays on.
    overGui = true;
    g.Feed().Up(1, {5, 5});
    g.Tick();
    EXPECT_TRUE(w.IsSpedUpByTap());
}

TEST_F(WindmillLevel, ASpeedUpLeavesTheStepDueIn02SecondsAtItsTimeAndTheNextFollowsAtTheRaisedInterval) {
    WriteProgression(Progression(Record(0, 3, UtcSeconds())));
    Game& g = Start();
    Windmill& w = *g.On(0);  // 0.5 s between steps, 1/3 s sped up
    const float due = w.NextChargeTime();
    // Stops one frame short of 0.2 s before the step; the plain tick after the down supplies that
    // frame, so the speed-up begins with exactly 0.2 s to go.
    g.Tick(due - 0.2 - g.Now() - Frame);
    g.Feed().Down(0, g.ScreenOf({10, 0, 20}));
    g.Tick();  // the down arrives 0.2 s before the step
    ASSERT_TRUE(w.IsSpedUpByTap());
    EXPECT_NEAR(w.NextChargeTime() - g.Now(), 0.2f, 1e-4);
    // The step is due between these two ticks: 0.15 s leaves 0.05 s to go, and another 0.1 s
    // passes it. Had the speed-up rescheduled it to a third of a second after the down, it would
    // still be missing at 0.25 s.
    g.Tick(0.15);
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 0.0f);
    g.Tick(0.1);
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 1.0f);  // still at its own time
    const float stepTime = g.Now();
    // The interval counts from the tick in which the step ran, not from its due time about 0.05 s
    // earlier.
    EXPECT_NEAR(w.NextChargeTime() - stepTime, 1.0f / 3, 1e-5);

    g.Feed().Up(0, g.ScreenOf({10, 0, 20}));
    g.Tick();
    EXPECT_FALSE(w.IsSpedUpByTap());
    // Measured from the step's time, not from now, because the tick that delivered the lift has
    // moved the clock on.
    EXPECT_NEAR(w.NextChargeTime() - stepTime, 1.0f / 3, 1e-5);  // the scheduled step keeps its time
    while (g.Station(0).ChargedAmount() < 2) g.Tick();
    EXPECT_NEAR(w.NextChargeTime() - g.Now(), 0.5f, 1e-5);  // then the normal interval again
}

// --- idle catch-up --------------------------------------------------------------------------

TEST_F(WindmillLevel, ARestoreTenSecondsAfterTheLastStepAtThreeSecondsAddsThreeStepsAndDropsTheRest) {
    WriteProgression(Progression(Record(2, 1, UtcSeconds() - 10)));
    LevelValues values;
    // A third of a step a second makes the interval 3 s. Ten seconds hold three of them, 9 s, and
    // the last second is not carried over: the next step is 3 s away, not 2.
    values.InitialProductionSpeed = 1.0f / 3;
    Game& g = Start(values);
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 3.0f);
    Windmill& w = *g.On(2);
    EXPECT_NEAR(w.NextChargeTime() - g.Now(), 3.0f, 1e-4);  // the first live step: one full interval on
}

TEST_F(WindmillLevel, ARestoreThatFillsAStationPartWayPoursTheRestIntoTheNextAndLosesTheExcess) {
    // 10.5 s hold five steps of 2 s with half a second to spare, so rounding in the stored time
    // cannot cost one of them.
    WriteProgression(Progression(
        Record(0, 1, UtcSeconds() - 10.5),
        R"({"Id":0,"IsUnlocked":true,"ChargedAmount":1.0},{"Id":1,"IsUnlocked":false,"ChargedAmount":0.0})"));
    LevelValues values;
    // The capacity is not a whole number of steps, so the second step overfills the station by
    // 0.5. That half is lost: the next station gets three whole steps, not 3.5, although it was
    // saved as locked.
    values.ChargerCapacities = {2.5f, 100};
    Game& g = Start(values);  // five steps of 1: 2, 2.5 (full; 0.5 lost), then 1, 2, 3 next door
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 2.5f);
    EXPECT_TRUE(g.Station(0).IsReachedCapacity());
    EXPECT_FLOAT_EQ(g.Station(1).ChargedAmount(), 3.0f);
}

TEST_F(WindmillLevel, ARestoreWithEveryStationFullProducesNothingAndStartsNoRoutine) {
    // Both stations are saved at their capacity of 1000, so no station can take charge. The
    // windmill must then have no current charger and must not generate, even with 100 s of idle
    // time to its credit.
    WriteProgression(Progression(
        Record(0, 1, UtcSeconds() - 100),
        R"({"Id":0,"IsUnlocked":true,"ChargedAmount":1000.0},{"Id":1,"IsUnlocked":true,"ChargedAmount":1000.0})"));
    Game& g = Start();
    EXPECT_FALSE(g.On(0)->IsGenerating());
    EXPECT_EQ(g.On(0)->CurrentCharger(), nullptr);
}

// --- the wall clock ---------------------------------------------------------------------------

constexpr double TenYears = 10 * 365 * 86400.0;

TEST_F(WindmillLevel, TenYearsAwayFillEveryStationToItsCapacityAndNoFurther) {
    // The three levels make 0.5 + 1 + 2 = 3.5 steps a second, over a billion in ten years, against
    // 2000 units of room in the two stations.
    const double t = UtcSeconds() - TenYears;
    WriteProgression(Progression(Record(0, 1, t) + "," + Record(1, 2, t) + "," + Record(2, 3, t)));
    Game& g = Start();
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(g.Station(i).ChargedAmount(), 1000.0f) << "station " << i;
        EXPECT_TRUE(g.Station(i).IsReachedCapacity());
    }
    EXPECT_EQ(g.levels->Currency(), 100000) << "stations store charge; only cars pay";
    for (Windmill* w : g.Windmills()) {
        EXPECT_EQ(w->CurrentCharger(), nullptr);
        EXPECT_FALSE(w->IsGenerating());
    }
}

// Mended: the catch-up went step by step, so ten years into big stations took seconds, and a
// station beyond float's whole numbers (2^24) stopped growing by 1 and never filled.
TEST_F(WindmillLevel, TenYearsAwayIntoStationsBeyondFloatsWholeNumbersPourAllTheSteps) {
    WriteProgression(Progression(Record(0, 1, UtcSeconds() - TenYears)));
    LevelValues values;
    // Of the 157,680,000 steps the first station takes 30,000,000, which leaves 127,680,000 for
    // the second. Adding 1 at a time to a float would stall at 16,777,216, short of both amounts,
    // so the steps have to be poured in bulk.
    values.ChargerCapacities = {3e7f, 1e9f};
    Game& g = Start(values);  // one step every 2 s: 157,680,000 steps
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 3e7f);
    EXPECT_TRUE(g.Station(0).IsReachedCapacity());
    EXPECT_FLOAT_EQ(g.Station(1).ChargedAmount(), 127'680'000.0f);
    EXPECT_EQ(g.On(0)->CurrentCharger(), &g.Station(1));
}

TEST_F(WindmillLevel, AWallClockMovedBackProducesNothingAtTheStartAndTheGameGoesOnFromTheEarlierTime) {
    // Saved at the clock's reading plus a day: the clock has since been set back a day.
    const std::string charged =
        R"({"Id":0,"IsUnlocked":true,"ChargedAmount":5.0},{"Id":1,"IsUnlocked":false,"ChargedAmount":0.0})";
    // The idle time comes out as minus 86400 s. It must count as none: the stored 5 neither
    // shrinks nor grows, and the first live step is a normal interval away.
    WriteProgression(Progression(Record(0, 1, UtcSeconds() + 86400), charged));
    Game& g = Start();
    Windmill& w = *g.On(0);
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 5.0f);
    EXPECT_FLOAT_EQ(g.Station(1).ChargedAmount(), 0.0f);
    EXPECT_TRUE(w.IsGenerating());
    EXPECT_NEAR(w.NextChargeTime() - g.Now(), 2.0f, 1e-4);

    g.Run(10);  // live play does not read the wall clock: five steps, as always
    EXPECT_FLOAT_EQ(g.Station(0).ChargedAmount(), 10.0f);
    // Live steps replace the date that lay in the future. If it stayed, the next start would again
    // find no idle time and credit nothing for the minute that follows.
    EXPECT_DOUBLE_EQ(w.LastGenerationTime(), UtcSeconds()) << "the last step dated by the clock as it reads now";
    Stop();  // saves
    EXPECT_NE(ReadProgression().find(fmt::format(R"("LastGenerationTime":{})", UtcSeconds())), std::string::npos)
        << ReadProgression();

    // The next start, a minute later on the same clock: a minute's production, no more.
    clock.Advance(60);
    // A minute holds 30 steps of 2 s, on top of the 10 already stored.
    Game& again = Start();
    EXPECT_FLOAT_EQ(again.Station(0).ChargedAmount(), 40.0f);
}

// Mended: a new windmill counted its idle time from 1970 until its first step.
TEST_F(WindmillLevel, AWindmillSavedBeforeItsFirstStepIsCreditedOnlyTheTimeSinceItWasBought) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    EXPECT_DOUBLE_EQ(g.On(0)->LastGenerationTime(), UtcSeconds());
    Stop();  // saves
    // No step has run since the purchase, so the date saved is that of the purchase, and these ten
    // seconds are all the idle time there is.
    clock.Advance(10);
    Game& again = Start();
    EXPECT_FLOAT_EQ(again.Station(0).ChargedAmount(), 5.0f);  // 10 s at one step per 2 s
}

// Mended: a windmill whose station others had filled stopped for good at its next start.
TEST_F(WindmillLevel, AWindmillWhoseStationWasFilledByOthersTakesTheNextAtItsNextStart) {
    LevelValues values;
    values.ChargerCapacities = {3, 100};
    Game& g = Start(values);
    g.entities->PurchaseWindmill();
    Windmill& w = *g.On(0);
    ASSERT_EQ(w.CurrentCharger(), &g.Station(0));
    // Stopped first, so the station fills while the windmill still points at it but is not
    // running. Starting again must notice that its station is full and take the next one.
    w.StopGenerating();
    g.Station(0).ChargeCharger(3);  // full: the chain moves on
    w.StartGenerating();
    EXPECT_TRUE(w.IsGenerating());
    EXPECT_EQ(w.CurrentCharger(), &g.Station(1));
    g.Run(2);
    EXPECT_FLOAT_EQ(g.Station(1).ChargedAmount(), 1.0f);
}

// Mended: a stored level outside 1..MaxLevel indexed past the level visuals.
TEST_F(WindmillLevel, AStoredLevelOutsideTheRangeIsClampedWithAWarning) {
    // Above the level's highest (content changed since the save); below 1 no game writes, and
    // such a file is set aside whole (SaveChecksTest).
    WriteProgression(Progression(Record(0, 9, UtcSeconds()) + "," + Record(1, 1, UtcSeconds())));
    // Opened before Start, because the warning is logged during the restore.
    engine::LogCapture log;
    Game& g = Start();
    EXPECT_EQ(g.On(0)->Level(), 3);
    // The speed follows the clamped level: 0.5 doubled twice, not the eight times that level 9
    // would ask for, which would give 128.
    EXPECT_FLOAT_EQ(g.On(0)->ProductionSpeed(), 2.0f);
    EXPECT_EQ(g.On(1)->Level(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the saved level 9 is outside 1..3"));
}

// Mended: a second restore on the same windmill (a live reload, a restart) multiplied the
// speed it already had, until the interval was 0 and the next step NaN.
TEST_F(WindmillLevel, RestoringTheSameWindmillAgainKeepsItsLevelsSpeed) {
    WriteProgression(Progression(Record(0, 3, UtcSeconds())));
    Game& g = Start();
    Windmill& w = *g.On(0);
    // Each restore has to work the speed out from the starting value. Multiplying the present
    // speed instead would give 2 x 4 = 8 after the first extra call and soon leave no interval at
    // all.
    for (int restore = 0; restore < 40; ++restore) w.LoadData({0, 3, UtcSeconds()});
    EXPECT_FLOAT_EQ(w.ProductionSpeed(), 2.0f);  // 0.5 x 2 x 2, as the first restore made it
    EXPECT_FLOAT_EQ(w.NextChargeTime() - g.Now(), 0.5f);
}

// --- creation ---------------------------------------------------------------------------------

TEST_F(WindmillLevel, ANewWindmillShowsLevelOnePlaysAddAndStandsOnItsPoint) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    Windmill& w = *g.On(0);
    EXPECT_EQ(w.GetGameObject().GetTransform().Find("Label")->GetGameObject().GetComponent<engine::TextLabel>()->Text(),
              "Lv1");
    // The visuals are switched by level: the one for level 1 is shown and the next one hidden.
    EXPECT_TRUE(w.GetGameObject().GetTransform().Find("L1")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(w.GetGameObject().GetTransform().Find("L2")->GetGameObject().ActiveSelf());
    // No frame runs between the purchase and this check, so the trigger is still set and has not
    // yet been used up by the animator.
    EXPECT_TRUE(w.GetComponent<engine::Animator>()->IsTriggerSet(Windmill::Add));
    EXPECT_EQ(w.GetTransform().Parent(), &g.Point(0).GetTransform());
    EXPECT_EQ(w.GetTransform().LocalPosition(), glm::vec3(0));
}

// --- drops ------------------------------------------------------------------------------------

TEST_F(WindmillLevel, DroppedOnAnotherOccupiedPointTheTwoWindmillsSwap) {
    // The levels differ, so the drop cannot merge the two and has to swap them.
    WriteProgression(Progression(Record(2, 1, UtcSeconds()) + "," + Record(5, 2, UtcSeconds())));
    Game& g = Start();
    Windmill* a = g.On(2);
    Windmill* b = g.On(5);
    g.DragWindmill(2, g.PointPosition(5));
    g.Run(0.5);  // both glide into place
    EXPECT_EQ(g.On(5), a);
    EXPECT_EQ(g.On(2), b);
    // The id is that of the point a windmill stands on, so it changes with the place; a save made
    // now would restore both where they stand.
    EXPECT_EQ(a->Id(), 5);
    EXPECT_EQ(b->Id(), 2);
    EXPECT_EQ(a->GetTransform().Parent(), &g.Point(5).GetTransform());
    EXPECT_EQ(b->GetTransform().Parent(), &g.Point(2).GetTransform());
    EXPECT_LT(glm::length(a->GetTransform().LocalPosition()), 1e-4f);
    EXPECT_LT(glm::length(b->GetTransform().LocalPosition()), 1e-4f);
    EXPECT_TRUE(a->IsGenerating());
    EXPECT_TRUE(b->IsGenerating());
}

TEST_F(WindmillLevel, DroppedOnAFreePointTheWindmillMovesAndItsOldPointIsFree) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    Windmill* w = g.On(0);
    g.DragWindmill(0, g.PointPosition(4));
    g.Run(0.5);
    EXPECT_EQ(g.On(4), w);
    EXPECT_EQ(g.On(0), nullptr);
    // The id moves with the windmill here too, and the lookup for point 0 finds nothing, so that
    // point can be used again.
    EXPECT_EQ(w->Id(), 4);
}

TEST_F(WindmillLevel, DroppedOnEmptyGroundTheWindmillGlidesBackToItsOwnPoint) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    Windmill* w = g.On(1);
    g.DragWindmill(1, {6, 0, 15});
    EXPECT_EQ(g.On(1), w);
    // The parent is already its own point right after the drop; the glide that follows changes
    // just the local position.
    EXPECT_EQ(w->GetTransform().Parent(), &g.Point(1).GetTransform());
    g.Run(0.5);
    EXPECT_LT(glm::distance(w->GetTransform().Position(), g.PointPosition(1)), 1e-4f);
    EXPECT_TRUE(w->IsGenerating());
}

TEST_F(WindmillLevel, TwoWindmillsOfTheHighestLevelSwapAndNeverMerge) {
    // Equal levels would normally merge, but 3 is the highest, so the drop is handled as a swap
    // and both stay at 3.
    WriteProgression(Progression(Record(1, 3, UtcSeconds()) + "," + Record(4, 3, UtcSeconds())));
    Game& g = Start();
    Windmill* a = g.On(1);
    Windmill* b = g.On(4);
    g.DragWindmill(1, g.PointPosition(4));
    g.Run(0.5);
    EXPECT_EQ(g.On(4), a);
    EXPECT_EQ(g.On(1), b);
    EXPECT_EQ(a->Level(), 3);
    EXPECT_EQ(b->Level(), 3);
    EXPECT_EQ(g.Windmills().size(), 2u);
}

TEST_F(WindmillLevel, DroppedHalfwayBetweenTwoTouchedPointsThePointTouchedFirstWins) {
    LevelValues values;
    values.ContactSize = 4;  // reaches 2.5 units from a point's centre
    Game& g = Start(values);
    g.entities->PurchaseWindmill();
    Windmill* w = g.On(0);
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(0)));
    g.Run(0.5);
    // The order of the two moves is what the test is about. Point 3 is touched first and stays in
    // reach when the windmill goes back to the middle, where both points are equally far and
    // distance cannot decide.
    g.Feed().Move(0, g.ScreenOf(g.PointPosition(3)));  // touches point 3 only
    g.Tick();
    g.Tick();
    const glm::vec3 halfway = (g.PointPosition(2) + g.PointPosition(3)) * 0.5f;
    g.Feed().Move(0, g.ScreenOf(halfway));  // now point 2 as well, after 3
    g.Tick();
    g.Tick();
    g.Feed().Up(0, g.ScreenOf(halfway));
    g.Tick();
    EXPECT_EQ(g.On(3), w);
    EXPECT_EQ(g.On(2), nullptr);
}

// --- merges and feedback --------------------------------------------------------------------------

TEST_F(WindmillLevel, DroppedOnAWindmillOfItsLevelTheTwoMergeIntoOneOfTheNextLevel) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    Windmill* target = g.On(0);
    Windmill* dragged = g.On(1);
    // Clears whatever the purchases caused, so that the one pulse counted below belongs to the
    // merge.
    g.haptics->Clear();
    g.DragWindmill(1, g.PointPosition(0));
    g.Tick();  // the merged piece is gone at the end of its frame
    EXPECT_EQ(g.On(1), nullptr);
    // The windmill that was dropped on survives and gains the level; the dragged one leaves the
    // list.
    EXPECT_EQ(g.Windmills(), (std::vector<Windmill*>{target}));
    EXPECT_EQ(target->Level(), 2);
    // One level up doubles the speed: 0.5 x 2 = 1.
    EXPECT_FLOAT_EQ(target->ProductionSpeed(), 1.0f);
    EXPECT_EQ(target->GetTransform().Find("Label")->GetGameObject().GetComponent<engine::TextLabel>()->Text(), "Lv2");
    EXPECT_TRUE(target->GetComponent<engine::Animator>()->IsTriggerSet(Windmill::Merge));
    ASSERT_EQ(g.haptics->Pulses().size(), 1u);
    (void)dragged;
}

TEST_F(WindmillLevel, TheHeldWindmillShowsFreeBlockedAndMergeFeedback) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    Windmill& held = *g.On(1);
    Windmill& other = *g.On(0);
    // Fetches the material anew at each call, because the feedback works by swapping the shared
    // material on the body.
    auto body = [](Windmill& w) {
        return w.GetTransform().Find("Body")->GetGameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial();
    };
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(1)));
    g.Run(0.5);
    g.Tick();
    // Its own point still counts as taken while the windmill is held, so hovering over it shows
    // blocked, not free.
    EXPECT_EQ(body(held)->Path(), "materials/Blocked.json");  // on its own point
    g.Feed().Move(0, g.ScreenOf({6, 0, 15}));
    g.Tick();
    g.Tick();
    EXPECT_EQ(body(held)->Path(), "materials/Free.json");
    g.Feed().Move(0, g.ScreenOf(g.PointPosition(0)));
    g.Tick();
    g.Tick();
    EXPECT_EQ(body(held)->Path(), "materials/Merge.json");
    // Both pieces of a possible merge show it, so leaving the target has to restore the other
    // windmill's look as well, which is checked after the next move.
    EXPECT_EQ(body(other)->Path(), "materials/Merge.json");
    g.Feed().Move(0, g.ScreenOf({6, 0, 15}));
    g.Tick();
    g.Tick();
    EXPECT_EQ(body(other)->Path(), "materials/Body.json");  // off the target: its own look again
    EXPECT_EQ(held.MergeTarget(), nullptr);
    g.Feed().Up(0, g.ScreenOf({6, 0, 15}));
    g.Tick();
    // The drop ends the feedback: the windmill's own material is back and the list of touched
    // entities is empty, so the next pick-up starts without old contacts.
    EXPECT_EQ(body(held)->Path(), "materials/Body.json");
    EXPECT_TRUE(held.TouchingEntities().empty());
}

TEST_F(WindmillLevel, AWindmillOfTheHighestLevelFollowsTheFingerWithoutFeedback) {
    WriteProgression(Progression(Record(0, 3, UtcSeconds()) + "," + Record(1, 3, UtcSeconds())));
    Game& g = Start();
    Windmill& held = *g.On(0);
    auto* body = held.GetTransform().Find("Body")->GetGameObject().GetComponent<engine::MeshRenderer>();
    // Keeps the material itself, not its path, so the later comparison shows that the body was
    // never given another one.
    const engine::Material* before = body->SharedMaterial();
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(0)));
    g.Run(0.5);
    // Point 1 holds a windmill of the same level, where a lower pair would show the merge look. At
    // the highest level no merge is possible, so there is neither a target nor a change of
    // material.
    g.Feed().Move(0, g.ScreenOf(g.PointPosition(1)));
    g.Tick();
    g.Tick();
    EXPECT_LT(glm::distance(held.GetTransform().Position(), g.PointPosition(1)), 1e-3f);
    EXPECT_EQ(body->SharedMaterial(), before);
    EXPECT_EQ(held.MergeTarget(), nullptr);
}

TEST_F(WindmillLevel, AMergeIntoAWindmillWhoseSpeedUpIsOnMakesItsRaisedSpeedTheNewNormal) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    Windmill& target = *g.On(0);
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(1)));
    g.Run(0.5);  // picked up: every speed-up ends
    ASSERT_FALSE(target.IsSpedUpByTap());
    // This has to come after the pick-up, which ends a speed-up already running. With the tap on,
    // the target runs at 0.5 x 1.5 = 0.75 when finger 0 drops the other windmill on it.
    g.Feed().Down(1, g.ScreenOf(g.PointPosition(0)));  // a second finger on the game view
    g.Tick();
    ASSERT_TRUE(target.IsSpedUpByTap());
    g.Feed().Move(0, g.ScreenOf(g.PointPosition(0)));
    g.Tick();
    g.Tick();
    g.Feed().Up(0, g.ScreenOf(g.PointPosition(0)));
    g.Tick();
    EXPECT_EQ(target.Level(), 2);
    EXPECT_FLOAT_EQ(target.NormalProductionSpeed(), 1.5f);  // 0.75 x 2, not 0.5 x 2
}

TEST_F(WindmillLevel, PickingAWindmillUpStopsItAndEndsEverySpeedUp) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    Windmill& w = *g.On(0);
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(0)));
    // At first the down counts as a tap and speeds the windmills up. Once it has been held long
    // enough to pick one up, within the half second below, that speed-up ends again.
    g.Tick();
    EXPECT_TRUE(g.On(1)->IsSpedUpByTap());
    g.Run(0.5);
    EXPECT_EQ(g.entities->HeldEntity(), &w);
    // The held windmill alone stops producing; the other loses its speed-up and goes on
    // generating.
    EXPECT_FALSE(w.IsGenerating());
    EXPECT_FALSE(g.On(1)->IsSpedUpByTap());
    EXPECT_TRUE(g.On(1)->IsGenerating());
}

}  // namespace
}  // namespace windmill_test
