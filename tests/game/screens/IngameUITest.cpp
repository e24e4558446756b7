/*
 * Plays the in-game display against a real level: clicks and level calls go in, and the shown
 * texts, prices, button parts and haptic pulses are read back. The display redraws in answer to
 * events, so several tests depend on whether an event has been raised since the state changed.
 * Each test starts its level through Play with the numbers it needs, and teardown destroys the
 * level before checking that no listener is left.
 */
#include "game/screens/IngameUI.h"

#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/io/Preferences.h"
#include "game/frame/EventManager.h"
#include "support/game/FrameTestKit.h"
#include "support/game/PlayedLevel.h"

using namespace game;

using screens_test::LevelNumbers;
using screens_test::PlayedLevel;

namespace {

class IngameHud : public ::testing::Test {
protected:
    void TearDown() override {
        // Destroys the world first, since its listeners are rightly still registered while it
        // lives.
        level.reset();
        EXPECT_EQ(frame_test::TotalListenerCount(), 0u) << "a listener outlived its world";
    }
    // Builds the level in place, destroying one started earlier in the same test. References into
    // the old level do not survive a second call.
    PlayedLevel& Play(const LevelNumbers& numbers = {}) { return level.emplace(numbers); }
    // 10 and 20 are the amounts that fill the two stations. Full stations are one condition for
    // the stage button, and the currency target is the other.
    void FillStations(PlayedLevel& played) {
        played.Station(0).ChargeCharger(10);
        played.Station(1).ChargeCharger(20);
    }
    std::optional<PlayedLevel> level;
};

}  // namespace

TEST_F(IngameHud, ShowsTheLevelTheCurrencyAndThePricesWhenTheLevelLoads) {
    // Chosen to show shortening with and without a fraction: 1500 reads 1.5K and 25000 reads 25K.
    PlayedLevel& played = Play({.initialCurrency = 1500, .targetCurrency = 25000});
    EXPECT_TRUE(played.HudShown());
    EXPECT_EQ(played.Text("Level"), "LEVEL 1");
    EXPECT_EQ(played.Text("Currency"), "1.5K");
    EXPECT_EQ(played.Cost("Stage"), "25K");
    EXPECT_EQ(played.Cost("Windmill"), "10");
    EXPECT_EQ(played.Cost("Income"), "30");
    EXPECT_FALSE(played.StageShown()) << "the stations are empty";
}

TEST_F(IngameHud, AnIncomePurchaseRedrawsTheCurrencyAndThePrice) {
    PlayedLevel& played = Play({.initialCurrency = 40});
    // 40 - 30 leaves 10 and doubles the price to 60, so the second click cannot be paid.
    played.Click("Income");
    EXPECT_EQ(played.Text("Currency"), "10");
    EXPECT_EQ(played.Cost("Income"), "60");
    played.Click("Income");  // too expensive now: refused without a message
    EXPECT_EQ(played.Text("Currency"), "10");
    EXPECT_EQ(played.Cost("Income"), "60");
}

TEST_F(IngameHud, ACostChangeWhileTheWindmillButtonIsDisabledLeavesTheCostEmpty) {
    PlayedLevel& played = Play();
    played.hud->DisableWindmillButton();
    EXPECT_EQ(played.Cost("Windmill"), "");
    EXPECT_FALSE(played.Part("Windmill", "Name").ActiveSelf());
    EXPECT_TRUE(played.Part("Windmill", "Max").ActiveSelf());

    // The redraw that this event causes must respect the disabled state and not write the price
    // back beside the Max label.
    EventManager::WindmillCostChangedEvent.Raise();
    EXPECT_EQ(played.Cost("Windmill"), "");

    played.hud->EnableWindmillButton();
    EXPECT_EQ(played.Cost("Windmill"), "10") << "enabling shows the current cost at once";
    EXPECT_TRUE(played.Part("Windmill", "Name").ActiveSelf());
    EXPECT_FALSE(played.Part("Windmill", "Max").ActiveSelf());
}

TEST_F(IngameHud, FillingTheBoardPutsTheWindmillButtonOutOfUseWithoutACost) {
    // 40 pays for both windmills: 40 - 10 = 30, then 30 - 15 = 15.
    PlayedLevel& played = Play({.initialCurrency = 40});
    played.Click("Windmill");
    EXPECT_EQ(played.Text("Currency"), "30");
    EXPECT_EQ(played.Cost("Windmill"), "15");
    played.Click("Windmill");  // the last free point: the cost change that follows finds the button disabled
    EXPECT_EQ(played.entities->Windmills().size(), 2u);
    EXPECT_EQ(played.Text("Currency"), "15");
    EXPECT_EQ(played.Cost("Windmill"), "");
    EXPECT_TRUE(played.Part("Windmill", "Max").ActiveSelf());

    // Drops the pulses of the two purchases, so that only the next press is measured.
    played.haptics->Clear();
    played.Click("Windmill");
    EXPECT_TRUE(played.haptics->Pulses().empty()) << "a press on the full board's button does nothing";
    EXPECT_EQ(played.Text("Currency"), "15");
}

// Mended: a restart without a win emptied the board but left the button out of use.
TEST_F(IngameHud, ARestartWithoutAWinMakesTheWindmillButtonOfTheEmptiedBoardUsable) {
    // Enough for 10 and then 15, which fills both points and brings up the Max label that the
    // restart has to remove.
    PlayedLevel& played = Play({.initialCurrency = 100});
    played.Click("Windmill");
    played.Click("Windmill");
    ASSERT_TRUE(played.Part("Windmill", "Max").ActiveSelf());
    played.levels->RestartLevel();  // nothing was saved: the board comes back empty
    played.world->Tick(0.1);
    EXPECT_FALSE(played.Part("Windmill", "Max").ActiveSelf());
    EXPECT_TRUE(played.Part("Windmill", "Name").ActiveSelf());
    EXPECT_NE(played.Cost("Windmill"), "");
    played.Click("Windmill");
    EXPECT_EQ(played.entities->Windmills().size(), 1u) << "the button buys again";
}

TEST_F(IngameHud, APressOnADisabledButtonNeitherAnimatesNorPulses) {
    PlayedLevel& played = Play();
    // The triggers are read from the animator itself, as both the press and the release must be
    // ignored while the button is disabled.
    engine::Animator& animator = *played.buttons.at("Windmill")->GetComponent<engine::Animator>();
    played.hud->DisableWindmillButton();
    played.Click("Windmill");
    EXPECT_FALSE(animator.IsTriggerSet(BuyButton::ClickDown()));
    EXPECT_FALSE(animator.IsTriggerSet(BuyButton::ClickUp()));
    EXPECT_TRUE(played.haptics->Pulses().empty());

    played.hud->EnableWindmillButton();
    played.Click("Windmill");
    EXPECT_TRUE(animator.IsTriggerSet(BuyButton::ClickDown()));
    EXPECT_TRUE(animator.IsTriggerSet(BuyButton::ClickUp()));
    ASSERT_EQ(played.haptics->Pulses().size(), 1u) << "one pulse per press, even for a purchase that cannot happen";
    EXPECT_EQ(played.haptics->Pulses()[0].preset, engine::HapticPreset::MediumImpact);
}

TEST_F(IngameHud, SpendingBelowTheTargetHidesTheStageButton) {
    PlayedLevel& played = Play({.initialCurrency = 120, .targetCurrency = 100});
    FillStations(played);
    // Filling the stations does not refresh the stage button by itself, so the event is raised by
    // hand to bring it up before the purchase.
    EventManager::CurrencyChangedEvent.Raise();
    ASSERT_TRUE(played.StageShown());
    // Leaves 90, below the target of 100. The stations are still full, so the currency alone hides
    // the button.
    played.Click("Income");  // 120 - 30
    EXPECT_EQ(played.Text("Currency"), "90");
    EXPECT_FALSE(played.StageShown());
}

TEST_F(IngameHud, TheLastStationFillingShowsTheStageButtonOnlyAtTheNextCurrencyChange) {
    PlayedLevel& played = Play({.initialCurrency = 100, .targetCurrency = 100});
    FillStations(played);
    // The level is already ready to be won here, which shows that the hidden button is waiting for
    // a currency event and not for a missing condition.
    ASSERT_TRUE(played.levels->CheckNextLevelRequirements());
    EXPECT_FALSE(played.StageShown());
    played.levels->GainCurrency();
    EXPECT_TRUE(played.StageShown());
}

TEST_F(IngameHud, TheStageButtonWinsTheLevelAndTheNextLevelLoadsWithTheHudBack) {
    PlayedLevel& played = Play({.initialCurrency = 100, .targetCurrency = 100});
    EXPECT_TRUE(PlayedLevel::Shown(played.tutorial));
    EXPECT_FALSE(PlayedLevel::Shown(played.success));
    FillStations(played);
    played.levels->GainCurrency();
    // Disabled on purpose before the win, to see that winning enables it again even though the
    // board is not full.
    played.hud->DisableWindmillButton();
    played.Click("Stage");
    EXPECT_FALSE(played.HudShown());
    EXPECT_FALSE(PlayedLevel::Shown(played.tutorial));
    EXPECT_TRUE(PlayedLevel::Shown(played.success));
    EXPECT_FALSE(played.Part("Windmill", "Max").ActiveSelf()) << "winning gives the windmill button back";
    EXPECT_EQ(played.Cost("Windmill"), "") << "its cost comes back with the next cost update";

    engine::CallbackList nextLevel;  // the success screen's authored control
    // The method is bound by its name as text, as an authored control does it, so renaming
    // RestartLevel breaks this without a compile error.
    nextLevel.Add(*played.levels, "RestartLevel");
    nextLevel.Invoke();
    EXPECT_TRUE(played.HudShown());
    EXPECT_TRUE(PlayedLevel::Shown(played.tutorial));
    EXPECT_FALSE(PlayedLevel::Shown(played.success));
    EXPECT_EQ(played.Text("Level"), "LEVEL 2");
    // The 100 is the new level's starting currency; what was earned in the finished level is not
    // carried over.
    EXPECT_EQ(played.Text("Currency"), "100");
    EXPECT_EQ(played.Cost("Windmill"), "10");
    EXPECT_FALSE(played.StageShown()) << "the new level's stations are empty";
}

TEST_F(IngameHud, TheBuyTutorialAppearsAfterItsDelayEvenAfterAnEarlierClick) {
    PlayedLevel& played = Play({.buyTutorialShowDelay = 2});
    engine::GameObject& pointer = played.Part("Windmill", "Tutorial");
    // The click falls at 1 second, before the delay of 2 has run out. The next tick brings the
    // time to 2.1 seconds, and the pointer must still appear.
    played.world->Tick(1);
    played.Click("Windmill");
    EXPECT_FALSE(pointer.ActiveSelf());
    // The preference is set when the pointer appears, not when the level starts, so quitting
    // before the delay does not use up the tutorial.
    EXPECT_EQ(played.world->Prefs().GetInt(IngameUI::BuyTutorialKey, 0), 0);
    played.world->Tick(1.1);
    EXPECT_TRUE(pointer.ActiveSelf()) << "the earlier click does not cancel the pointer";
    EXPECT_EQ(played.world->Prefs().GetInt(IngameUI::BuyTutorialKey, 0), 1);
    played.Click("Windmill");
    EXPECT_FALSE(pointer.ActiveSelf()) << "the next click hides it";
}

TEST_F(IngameHud, TheBuyTutorialIsShownOncePerInstallation) {
    PlayedLevel& played = Play({.buyTutorialShowDelay = 0.5f});
    engine::GameObject& pointer = played.Part("Windmill", "Tutorial");
    played.world->Tick(1);
    // Hides the pointer that the tick has brought up, so that a visible one after the restart
    // could only be a second showing.
    played.Click("Windmill");
    played.levels->RestartLevel();  // level 1 again, with the preference set
    played.world->Tick(1);
    EXPECT_FALSE(pointer.ActiveSelf());
}

TEST_F(IngameHud, NoBuyTutorialBeyondTheFirstLevel) {
    PlayedLevel& played = Play({.initialCurrency = 100, .targetCurrency = 100, .buyTutorialShowDelay = 0.5f});
    engine::GameObject& pointer = played.Part("Windmill", "Tutorial");
    played.world->Tick(1);  // level 1 shows its pointer
    FillStations(played);
    played.levels->GainCurrency();
    played.Click("Stage");
    played.levels->RestartLevel();
    ASSERT_EQ(played.levels->CurrentLevelNo(), 2);
    // Clears both traces of level 1, the visible pointer and the preference. The level number is
    // then the only thing left that can hold the tutorial back.
    pointer.SetActive(false);
    played.world->Prefs().SetInt(IngameUI::BuyTutorialKey, 0);
    played.world->Tick(1);
    EXPECT_FALSE(pointer.ActiveSelf());
    EXPECT_EQ(played.world->Prefs().GetInt(IngameUI::BuyTutorialKey, 0), 0);
}
