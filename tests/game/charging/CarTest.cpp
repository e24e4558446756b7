/*
 * Sends cars along a simulated lap and checks when they park, get paid, leave and come back to the
 * start. The cases prepare a LapGame: where settings matter they are written before RunLap, then
 * stations are filled, cars are added and frames are ticked until a condition holds. Results are
 * read from the car's Rig, the station objects and the currency of the level controller. A car
 * whose collider is off counts as parked, and a Z that drops back below 1 counts as a reset, so
 * the order of the waits in a test is part of what it proves.
 */
#include "game/charging/Car.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/render/Material.h"
#include "support/game/LapTestKit.h"

using namespace game;
using namespace lap_testing;

namespace {

class Cars : public ::testing::Test {
protected:
    LapGame game;
};

// Reads the radial charge display through the renderer's property block. A block without the
// property gives -1, which can't be mistaken for an empty display at 0.
float Fill(const Rig& rig) {
    engine::MaterialPropertyBlock block;
    rig.Part("ChargeView/Radial").GetComponent<engine::ParticleSystemRenderer>()->GetPropertyBlock(block);
    return block.FindFloat(engine::Material::PropertyToID("_Fillpercentage")).value_or(-1.0f);
}

}  // namespace

// Times are measured from the frame on which the car parks. Entering takes 0.5 s and charging 1 s,
// so the pay is due at 1.5; leaving takes another 0.5 s, which ends the stay at 2.0. The money
// delay counts from the start of the charge: 0.5 + 1.4 = 1.9, after the car has already moved off.
TEST_F(Cars, TheStayFollowsTheTimelineWithTheMoneyShownAfterTheCarStartedToLeave) {
    game.Write("settings/Cars.json", R"({"$type": "CarSettings", "MoveLimit": 20, "RandomDistance": [1, 1],
        "CarEnterDuration": 0.5, "CarChargeDuration": 1, "CarExitDuration": 0.5, "CarMoneyGainDelay": 1.4,
        "CarMoneyFormat": "+{0}$"})");
    auto& levels = game.RunLap();
    game.Fill(0);
    Rig rig = game.AddCar(0);
    Charger& station = *game.Chargers()[0];
    auto& exit = *station.GetTransform().Find("Exit")->GetGameObject().GetComponent<engine::BoxCollider>();
    // Taken after the station was filled, so the difference checked later holds only what the car
    // paid.
    const int before = levels.Currency();

    ASSERT_TRUE(game.TickUntil([&] { return !rig.ColliderOn(); }));
    const double parked = game.Now();
    const float parkedAt = rig.Z();
    EXPECT_NEAR(parkedAt, 4.2, 0.25) << "the car's front reaches the zone";
    EXPECT_FALSE(station.GetTransform().Find("Park")->GetGameObject().GetComponent<engine::BoxCollider>()->Enabled());

    struct Moment {
        // -1 means not seen yet. Each field keeps the first time its event was observed, and an
        // event that doesn't happen leaves -1, which fails the checks below.
        double chargeShown = -1, moneyShown = -1, paid = -1, chargeHidden = -1, exitOn = -1, exitOff = -1, moving = -1;
    } m;
    float fillMidway = -1;
    game.TickUntil([&] {
        const double t = game.Now() - parked;
        if (m.chargeShown < 0 && rig.Shown("ChargeView")) m.chargeShown = t;
        // The view is also hidden before charging begins, so a hidden view counts only once it has
        // been seen shown. The exit collider below is handled the same way.
        if (m.chargeShown >= 0 && m.chargeHidden < 0 && !rig.Shown("ChargeView")) m.chargeHidden = t;
        if (m.moneyShown < 0 && rig.Shown("MoneyView")) m.moneyShown = t;
        if (m.paid < 0 && levels.Currency() != before) m.paid = t;
        if (m.exitOn < 0 && exit.Enabled()) m.exitOn = t;
        if (m.exitOn >= 0 && m.exitOff < 0 && !exit.Enabled()) m.exitOff = t;
        if (m.moving < 0 && rig.Z() > parkedAt + 0.01f) m.moving = t;
        // At 1.0 s the charge has run for about half of its 1 s. The wide bounds of 0.2 and 0.9
        // prove that the display moves gradually without tying the test to an exact frame.
        if (fillMidway < 0 && t >= 1.0) fillMidway = Fill(rig);
        // Goes on past the end of the stay at 2.0, so the checks after the loop see the settled
        // state.
        return m.exitOff >= 0 && m.moneyShown >= 0 && t > 2.2;
    });
    constexpr double frame = 0.045;  // waits end on the first frame after they are due
    EXPECT_NEAR(m.chargeShown, 0.5, frame);
    EXPECT_NEAR(m.paid, 1.5, frame);
    EXPECT_NEAR(m.chargeHidden, 1.5, frame);
    EXPECT_NEAR(m.moving, 1.5, frame + 0.02) << "ParkStop sends the car on";
    EXPECT_NEAR(m.exitOn, 1.5, frame);
    EXPECT_NEAR(m.exitOff, 2.0, frame + 0.02);
    EXPECT_NEAR(m.moneyShown, 1.9, frame + 0.02) << "after the car started to leave";
    EXPECT_GT(fillMidway, 0.2f);
    EXPECT_LT(fillMidway, 0.9f);
    EXPECT_FLOAT_EQ(Fill(rig), 1);
    EXPECT_EQ(levels.Currency(), before + 10);
    EXPECT_EQ(rig.Money(), "+10$");
    EXPECT_TRUE(rig.Shown("MoneyView")) << "until the next reset";
    // Serving leaves the station as it was.
    EXPECT_FLOAT_EQ(station.ChargedAmount(), 20);
    EXPECT_EQ(station.GetTransform().Find("Label")->GetGameObject().GetComponent<engine::TextLabel>()->Text(), "100%");
}

// Mended: the label read the income when it appeared and the station when it paid, so an
// income upgrade bought in between showed one amount and paid another.
TEST_F(Cars, TheMoneyLabelShowsWhatTheStayPaysWhenTheIncomeRisesDuringIt) {
    struct Case {
        const char* moneyDelay;  // the label appears at 0.5 + this after parking; the pay at 1.5
        double upgradeAt;        // seconds after parking
    };
    // Three places for the upgrade: between the label at 1.1 and the pay at 1.5, between the pay
    // at 1.5 and the label at 1.9, and at 0.2, before charging has even begun. All three must
    // still give the old income of 10.
    const std::vector<Case> cases = {{"0.6", 1.3}, {"1.4", 1.7}, {"0.6", 0.2}};
    for (const Case& c : cases) {
        // A new game for each case, so that an earlier upgrade doesn't raise the income the next
        // car starts with.
        LapGame lap;
        lap.Write("settings/Cars.json",
                  std::string(R"({"$type": "CarSettings", "MoveLimit": 20, "RandomDistance": [1, 1],
            "CarEnterDuration": 0.5, "CarChargeDuration": 1, "CarExitDuration": 0.5, "CarMoneyGainDelay": )") +
                      c.moneyDelay + R"(, "CarMoneyFormat": "+{0}$"})");
        auto& levels = lap.RunLap();
        // Makes the upgrade affordable. It comes before the starting balance is read, so it drops
        // out of the sum.
        levels.AddCurrency(1000);
        const int start = levels.Currency();
        lap.Fill(0);
        Rig rig = lap.AddCar(0);
        ASSERT_TRUE(lap.TickUntil([&] { return !rig.ColliderOn(); }));
        const double parked = lap.Now();
        lap.TickUntil([&] { return lap.Now() - parked >= c.upgradeAt; });
        // Read before buying, because adding it back below has to cancel exactly what this
        // purchase took. What remains of the difference is the car's payment.
        const int price = levels.IncomeCost();
        levels.PurchaseIncome();
        ASSERT_EQ(levels.GetChargeIncome(), 15);
        lap.TickUntil([&] { return lap.Now() - parked > 2.2; });
        EXPECT_EQ(levels.Currency() + price - start, 10) << "decided when the car parked; upgrade at " << c.upgradeAt;
        EXPECT_EQ(rig.Money(), "+10$") << "upgrade at " << c.upgradeAt;
    }
}

// Two full stations stand on the route, yet a lap may bring only one payment of 10. The second lap
// shows that the reset lets the car park again, for a total of 20.
TEST_F(Cars, ACarParksOncePerLapAndPassesStationsThatAreNotFull) {
    auto& levels = game.RunLap();
    game.Fill(0);
    game.Fill(1);  // C2 stays open but not full
    Rig rig = game.AddCar(0);
    const int start = levels.Currency();

    // Z above 19 is late in the lap. Waiting for this first is what makes the later Z below 1 mean
    // a reset and not the original start.
    ASSERT_TRUE(game.TickUntil([&] { return rig.Z() > 19; }));
    EXPECT_EQ(levels.Currency(), start + 10) << "paid at C0 only; C1 is full but the car already parked";
    ASSERT_TRUE(game.TickUntil([&] { return rig.Z() < 1; })) << "reset at its start point";
    EXPECT_TRUE(rig.ColliderOn());
    EXPECT_FALSE(rig.Shown("MoneyView"));
    ASSERT_TRUE(game.TickUntil([&] { return rig.Z() > 19; }));
    EXPECT_EQ(levels.Currency(), start + 20) << "one more payment on the second lap";
}

TEST_F(Cars, ASecondCarPassesAStationThatIsServingAndTheNextOneAfterTheChargeParks) {
    auto& levels = game.RunLap();
    game.Fill(0);
    Rig first = game.AddCar(0);
    // Starts 2 behind the first car, so it reaches the station while that one is still parked
    // there.
    Rig second = game.AddCar(-2);
    const int start = levels.Currency();

    ASSERT_TRUE(game.TickUntil([&] { return !first.ColliderOn(); }));
    ASSERT_TRUE(game.TickUntil([&] { return second.Z() > 7; }, 1.4)) << "passes while the first is served";
    EXPECT_TRUE(second.ColliderOn()) << "never parked";
    ASSERT_TRUE(game.TickUntil([&] { return levels.Currency() == start + 10; }));
    // The second car comes round again and parks at the now idle station.
    ASSERT_TRUE(game.TickUntil([&] { return !second.ColliderOn(); }, 6));
    EXPECT_NEAR(second.Z(), 4.2, 0.25);
}

// The blocker is parked far away at 50, then put on the start point once the first car is under
// way. The reset has to hold until that area is empty again.
TEST_F(Cars, ACarAtTheLimitWaitsForItsStartAreaToClearThenReenters) {
    game.RunLap();
    Rig rig = game.AddCar(0);
    Rig blocker = game.AddCar(0, false, 50);  // no controller: it never drives
    game.Frames(0.1);
    blocker.CarTransform().SetPosition({0, 0, 0});  // inside the first car's start area
    game.Frames(0.1);
    EXPECT_EQ(rig.start->CarsInside(), 1);
    EXPECT_FALSE(rig.start->CanReset());

    ASSERT_TRUE(game.TickUntil([&] { return rig.Z() > 20; }));
    const float waitingAt = rig.Z();
    game.Frames(1);
    // Exact equality after a whole second: the waiting car may not creep forward at all.
    EXPECT_FLOAT_EQ(rig.Z(), waitingAt) << "waits past the limit";

    blocker.CarTransform().SetPosition({0, 0, -10});
    // The short limit of 0.2 s demands that the reset follows soon after the area clears.
    ASSERT_TRUE(game.TickUntil([&] { return rig.Z() < 1; }, 0.2));
    EXPECT_TRUE(rig.start->CanReset());
    ASSERT_TRUE(game.TickUntil([&] { return rig.Z() > 2; }, 1)) << "drives again";
}

TEST_F(Cars, TheStartAreaTakesARandomLengthAndEachResetShowsOneBody) {
    game.Write("settings/Cars.json", R"({"$type": "CarSettings", "MoveLimit": 20, "RandomDistance": [2, 3],
        "CarEnterDuration": 0.5, "CarChargeDuration": 1, "CarExitDuration": 0.5, "CarMoneyFormat": "{0}"})");
    game.RunLap();
    Rig rig = game.AddCar(0);
    auto& area = rig.root->GetTransform().Find("Start/Area")->GetGameObject().GetTransform();
    // X and Y get values that would show if they were overwritten, and Z gets 1, outside the range
    // of 2 to 3. It is set after the car was added, so a Z within the range must come from the
    // frames that follow.
    area.SetLocalScale({4, 5, 1});
    game.Frames(0.04);
    EXPECT_FLOAT_EQ(area.LocalScale().x, 4);
    EXPECT_FLOAT_EQ(area.LocalScale().y, 5);
    EXPECT_GE(area.LocalScale().z, 2);
    EXPECT_LE(area.LocalScale().z, 3);
    // The first pass checks the body chosen before any reset, the next two the bodies after the
    // first and second reset. Which body is shown is left open, as the choice may repeat.
    for (int lap = 0; lap < 3; ++lap) {
        const auto& bodies = rig.Part("Bodies").GetTransform().Children();
        int shown = 0;
        for (const engine::Transform* body : bodies) shown += body->GetGameObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "lap " << lap;
        ASSERT_TRUE(game.TickUntil([&] { return rig.Z() > 19; }));
        ASSERT_TRUE(game.TickUntil([&] { return rig.Z() < 1; }));
    }
}
