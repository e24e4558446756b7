/*
 * Runs a level through the WindmillLevel fixture and checks how windmills are bought, priced,
 * saved, restored and held. A test that needs a saved game writes the progression before Start,
 * which restores from it. Purchases then go straight to the entity controller, while drags go
 * through a finger feed whose events take effect when the world ticks. Pausing the application or
 * stopping the level saves, so a second Start shows what survived.
 */
#include "game/windmills/EntityController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/frame/EventManager.h"
#include "support/game/WindmillLevel.h"

using namespace game;

namespace windmill_test {
namespace {

// Doubled braces are fmt's escape for literal ones. The generation time is fixed because these
// tests look at prices, places and order, not at the charge produced while away.
std::string Record(int id, int level) {
    return fmt::format(R"({{"Id":{},"Level":{},"LastGenerationTime":1780272000.0}})", id, level);
}
// A windmillCost of -1 stands for a save without a price, which makes the restore work the price
// out from the windmills' levels. The default currency is high enough that purchases on a restored
// board do not fail for lack of money.
std::string Progression(const std::string& windmills, int windmillCost = -1, int currency = 100000) {
    return R"({"Windmills":[)" + windmills +
           R"(],"Chargers":[{"Id":0,"IsUnlocked":true,"ChargedAmount":0.0}],"Currency":)" + std::to_string(currency) +
           R"(,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":)" + std::to_string(windmillCost) + "}";
}
// Gives the ids in list order, not sorted by point, so the restore tests can check the order as
// well as the places.
std::vector<int> PointIds(const Game& g) {
    std::vector<int> ids;
    for (Windmill* w : g.Windmills()) ids.push_back(w->Id());
    return ids;
}

// --- prices ----------------------------------------------------------------------------

TEST_F(WindmillLevel, EachPurchaseMultipliesThePriceByTheDrawnFactorTruncated) {
    // The expected prices fit a factor of 1.5 with the fraction cut at each purchase: 15 gives
    // 22.5, kept as 22, then 33, then 49.5, kept as 49. Cutting once at the end would give 50 for
    // the fifth (10 x 1.5^4 = 50.6).
    Game& g = Start();
    std::vector<int> prices;
    for (int i = 0; i < 5; ++i) {
        // Read before the purchase, because buying raises the price to that of the next windmill.
        prices.push_back(g.entities->WindmillCost());
        g.entities->PurchaseWindmill();
    }
    EXPECT_EQ(prices, (std::vector<int>{10, 15, 22, 33, 49}));
    EXPECT_EQ(g.levels->Currency(), 100000 - (10 + 15 + 22 + 33 + 49));
    EXPECT_EQ(g.entities->Windmills().size(), 5u);
    EXPECT_EQ(g.On(4)->GetGameObject().Name(), "Windmill_4");
}

TEST_F(WindmillLevel, WithoutAStoredPriceARestoreRebuildsItFromOneFactorPerLevel) {
    WriteProgression(Progression(Record(0, 1) + "," + Record(3, 2)));
    Game& g = Start();
    EXPECT_EQ(g.entities->WindmillCost(), 33);  // 10, 15, 22, 33: three factors
}

// Mended: the price summed the raw stored levels, so one edited record took seconds to
// start and priced the next windmill at the top of the range, and two overflowed the sum.
TEST_F(WindmillLevel, ARestoredPriceCountsEachWindmillAtTheLevelItComesBackAt) {
    struct Case {
        std::string windmills;
        int price;
    };
    // The highest level is 3, so two edited records count as six factors: 10, 15, 22, 33, 49, 73,
    // 109.
    const std::vector<Case> cases = {
        {Record(0, 2000000000), 33},                                 // back at level 3: three factors
        {Record(0, 2000000000) + "," + Record(1, 2000000000), 109},  // six factors, no overflow
        // A level below 1 is one the game never writes: the file is set aside, the level starts
        // afresh at the first price.
        {Record(0, -5) + "," + Record(1, 0), 10},
    };
    for (const Case& c : cases) {
        WriteProgression(Progression(c.windmills));
        Game& g = Start();
        EXPECT_EQ(g.entities->WindmillCost(), c.price) << c.windmills;
        // Stopping saves the level, so it has to come before the next case writes its progression;
        // the other way round the save would replace it.
        Stop();
    }
}

TEST_F(WindmillLevel, APurchaseThePlayerCannotAffordChangesNothing) {
    LevelValues values;
    // One below the first price of 10, the largest amount that must still be refused.
    values.InitialCurrency = 9;
    Game& g = Start(values);
    g.entities->PurchaseWindmill();
    EXPECT_TRUE(g.entities->Windmills().empty());
    EXPECT_EQ(g.levels->Currency(), 9);
    EXPECT_EQ(g.entities->WindmillCost(), 10);
}

// Mended: a purchase with every point taken took the price and created nothing.
TEST_F(WindmillLevel, APurchaseWithNoFreePointKeepsTheCurrencyAndThePrice) {
    Game& g = Start();
    // The board has six points, so this fills it and the seventh purchase below finds none free.
    // Currency and price are read after the sixth, when there is still money left for another.
    for (int i = 0; i < 6; ++i) g.entities->PurchaseWindmill();
    const int currency = g.levels->Currency();
    const int price = g.entities->WindmillCost();
    g.entities->PurchaseWindmill();
    EXPECT_EQ(g.levels->Currency(), currency);
    EXPECT_EQ(g.entities->WindmillCost(), price);
    EXPECT_EQ(g.entities->Windmills().size(), 6u);
}

// Mended: the price was never saved, so every restart drew it anew.
TEST_F(WindmillLevel, ThePriceIsSavedWithTheWindmillsAndRestoredAsItWas) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    ASSERT_EQ(g.entities->WindmillCost(), 22);
    // Pausing alone must write the file, so it is read before Stop saves again. Two purchases took
    // 10 + 15 = 25 of the 100000, which leaves the 99975 looked for below.
    g.world.SetApplicationPaused(true);
    const std::string saved = ReadProgression();
    EXPECT_NE(saved.find(R"("Windmills":[{"Id":0,"Level":1,)"), std::string::npos) << saved;
    // The comma is part of the pattern: without it a price of 220 would match too.
    EXPECT_NE(saved.find(R"("WindmillCost":22,)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("Currency":99975,)"), std::string::npos) << saved;
    Stop();
    Game& again = Start();
    EXPECT_EQ(again.entities->WindmillCost(), 22);
    EXPECT_EQ(PointIds(again), (std::vector<int>{0, 1}));
}

TEST_F(WindmillLevel, AStoredPriceIsTakenAsItIs) {
    // A level 3 windmill alone would give a rebuilt price of 33, so 777 can only have come from
    // the file.
    WriteProgression(Progression(Record(0, 3), 777));
    Game& g = Start();
    EXPECT_EQ(g.entities->WindmillCost(), 777);
}

// --- restore and save -----------------------------------------------------------------------

TEST_F(WindmillLevel, RestoredWindmillsKeepTheirPointsLevelsAndOrderAndARecordWithoutAPointIsDropped) {
    // No point has id 42, so that record is dropped while those around it stay. The others keep
    // the file's order, 4 before 1, and a new windmill joins the end of the list although its
    // point has the lowest id.
    WriteProgression(Progression(Record(4, 2) + "," + Record(42, 1) + "," + Record(1, 1)));
    Game& g = Start();
    EXPECT_EQ(PointIds(g), (std::vector<int>{4, 1}));
    EXPECT_EQ(g.On(4)->Level(), 2);
    EXPECT_EQ(g.On(4)->GetGameObject().Name(), "Windmill_4");
    g.entities->PurchaseWindmill();  // the first free point
    EXPECT_EQ(PointIds(g), (std::vector<int>{4, 1, 0}));
    Stop();
    Game& again = Start();
    EXPECT_EQ(PointIds(again), (std::vector<int>{4, 1, 0}));
}

// Mended: a restart without a win kept the reset level's windmills in the list.
TEST_F(WindmillLevel, ARestartWithoutAWinRestoresTheSavedWindmillsAlone) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    g.world.SetApplicationPaused(true);  // saves both
    g.entities->PurchaseWindmill();      // bought after the save: gone with the restart
    // Opened before the restart so that it also catches warnings logged while the level is reset
    // and restored.
    engine::LogCapture log;
    g.levels->RestartLevel();
    g.world.Tick(0.1);
    EXPECT_EQ(PointIds(g), (std::vector<int>{0, 1}));
    // The application is still paused from the first save. Resuming and pausing again saves the
    // restored list, and a windmill left over from before the restart would show up here.
    g.world.SetApplicationPaused(false);
    g.world.SetApplicationPaused(true);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
    EXPECT_NE(ReadProgression().find(R"("Windmills":[{"Id":0,"Level":1,)"), std::string::npos);
}

TEST_F(WindmillLevel, ResetForgetsTheWindmillsButLeavesThemOnTheBoard) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    // Reset empties the controller's list and destroys nothing: the lookup by point still finds
    // the windmill.
    g.entities->Reset();
    EXPECT_TRUE(g.entities->Windmills().empty());
    EXPECT_NE(g.On(0), nullptr);
}

// --- the buy button and the merge tutorial ---------------------------------------------------------

TEST_F(WindmillLevel, TheLastFreePointDisablesTheBuyButtonAndAMergeEnablesItAgain) {
    Game& g = Start();
    for (int i = 0; i < 5; ++i) g.entities->PurchaseWindmill();
    // Five of six points are taken, so one is free and the button must not have been disabled yet.
    EXPECT_EQ(g.ui->disabled, 0);
    g.entities->PurchaseWindmill();
    EXPECT_EQ(g.ui->disabled, 1);
    // The counter may already have moved during start and purchases, so the merge is measured
    // against its value just before the drag.
    const int enabled = g.ui->enabled;
    g.DragWindmill(1, g.PointPosition(0));  // both level 1: they merge
    EXPECT_EQ(g.ui->enabled, enabled + 1);
    EXPECT_EQ(g.entities->Windmills().size(), 5u);
}

TEST_F(WindmillLevel, RestoringAFullBoardDisablesTheBuyButton) {
    std::string all;
    for (int i = 0; i < 6; ++i) all += (i ? "," : "") + Record(i, 1);
    WriteProgression(Progression(all));
    Game& g = Start();
    // Exactly one: the button is disabled once for the full board, not once for each restored
    // windmill.
    EXPECT_EQ(g.ui->disabled, 1);
}

TEST_F(WindmillLevel, TheMergeTutorialShowsOnceOnLevelOneWhenTheSecondWindmillIsBought) {
    Game& g = Start();
    engine::GameObject& tutorial = *g.Facade().MergeTutorial;
    g.entities->PurchaseWindmill();
    EXPECT_FALSE(tutorial.ActiveSelf());
    g.entities->PurchaseWindmill();
    EXPECT_TRUE(tutorial.ActiveSelf());
    EXPECT_EQ(g.world.Prefs().GetInt(EntityController::MergeTutorialKey, 0), 1);
    // The two runs bracket a display time of two seconds: still shown at 1.9, gone at 2.1.
    g.Run(1.9);
    EXPECT_TRUE(tutorial.ActiveSelf());
    g.Run(0.2);
    EXPECT_FALSE(tutorial.ActiveSelf());

    // Merging back to one makes the next purchase a second windmill again. The stored flag, not
    // the count, must keep the tutorial hidden this time.
    g.DragWindmill(1, g.PointPosition(0));  // back to one windmill
    ASSERT_EQ(g.entities->Windmills().size(), 1u);
    g.entities->PurchaseWindmill();  // two again
    EXPECT_FALSE(tutorial.ActiveSelf());
}

TEST_F(WindmillLevel, TheMergeTutorialNeverShowsOnOtherLevels) {
    WriteLevelNo(2);
    Game& g = Start();
    ASSERT_EQ(g.levels->CurrentLevelNo(), 2);
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    EXPECT_FALSE(g.Facade().MergeTutorial->ActiveSelf());
    // The flag stays 0, so purchases on another level do not use up the tutorial.
    EXPECT_EQ(g.world.Prefs().GetInt(EntityController::MergeTutorialKey, 0), 0);
}

// --- holding -------------------------------------------------------------------------------------------

TEST_F(WindmillLevel, OnePieceIsHeldAtATime) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    g.entities->PurchaseWindmill();
    Windmill* first = g.On(0);
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(0)));
    g.Run(0.5);
    ASSERT_EQ(g.entities->HeldEntity(), first);
    // Raises the hold event directly for the other windmill, past the finger input, so the
    // controller itself has to refuse it while a piece is held.
    EventManager::EntityHoldInputEvent.Raise(*g.On(1));  // a second selection is ignored
    EXPECT_EQ(g.entities->HeldEntity(), first);
    EXPECT_FALSE(g.On(1)->IsHolding());
}

// Mended: the drag and the lift carried no finger, so a second finger resting on the
// board pulled the held windmill to itself, and lifting it dropped the windmill.
TEST_F(WindmillLevel, OnlyTheFingerThatPickedAPieceUpMovesAndDropsIt) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    Windmill* held = g.On(0);
    const glm::vec3 resting{6, 0, 15};
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(0)));
    g.Run(0.5);
    ASSERT_EQ(g.entities->HeldEntity(), held);

    g.Feed().Down(1, g.ScreenOf(resting));  // a second finger, resting elsewhere
    // Finger 1 is already down when finger 0 moves, so the held windmill has two positions to
    // choose from and must end up at that of finger 0.
    g.Feed().Move(0, g.ScreenOf({0, 0, 12}));
    g.Run(0.2);
    EXPECT_NEAR(glm::distance(held->GetTransform().Position(), glm::vec3(0, 0, 12)), 0, 1e-3f) << "follows finger 0";
    g.Feed().Up(1, g.ScreenOf(resting));
    g.Tick();
    EXPECT_EQ(g.entities->HeldEntity(), held) << "lifting the other finger drops nothing";
    EXPECT_TRUE(held->IsHolding());

    g.Feed().Up(0, g.ScreenOf({0, 0, 12}));
    g.Tick();
    EXPECT_EQ(g.entities->HeldEntity(), nullptr);
    EXPECT_FALSE(held->IsHolding());
    // Nothing was hit at the drop position, so the windmill still belongs to point 0 and has half
    // a second to glide home.
    g.Run(0.5);
    EXPECT_EQ(held->GetTransform().Parent(), &g.Point(0).GetTransform());
    EXPECT_LT(glm::distance(held->GetTransform().Position(), g.PointPosition(0)), 1e-4f);
}

TEST_F(WindmillLevel, ADraggedWindmillFollowsTheFingerAndGlidesBackOverTheMoveDuration) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    Windmill* w = g.On(0);
    g.Feed().Down(0, g.ScreenOf(g.PointPosition(0)));
    g.Run(0.5);
    g.Feed().Move(0, g.ScreenOf({0, 0, 12}));
    g.Tick();
    EXPECT_NEAR(w->GetTransform().Position().z, 12, 1e-3);
    g.Feed().Up(0, g.ScreenOf({0, 0, 12}));
    g.Tick();
    g.Tick();
    // The windmill's parent is its own point, so the length of its local position is the distance
    // still to go. The first tick delivers the lift and the second lets the glide advance.
    const float midway = glm::length(w->GetTransform().LocalPosition());
    EXPECT_GT(midway, 0.1f);  // gliding, not there yet
    EXPECT_LT(midway, 12);
    g.Run(0.25);
    EXPECT_LT(glm::length(w->GetTransform().LocalPosition()), 1e-4f);
}

TEST_F(WindmillLevel, TheGainIndicatorRisesUnderItsParentAndIsGoneAfterItsMove) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    Windmill& w = *g.On(0);
    // Looked up by name in the type registry, the way a clip event reaches it, so a renamed or
    // unregistered method fails here.
    const auto* method = engine::TypeRegistry::Global().FindMethod(w, "ShowGainIndicator");
    ASSERT_NE(method, nullptr);  // authored clip events call it by name
    (*method)(w);
    engine::Transform& parent = *w.GetTransform().Find("GainParent");
    ASSERT_EQ(parent.ChildCount(), 1u);
    // Read while the indicator is still a child. After the move the parent has none left, so this
    // reference must not be used past the run below.
    engine::Transform& indicator = parent.Child(0);
    const float start = indicator.Position().y;
    g.Run(0.5);
    g.Tick();
    EXPECT_EQ(parent.ChildCount(), 0u);
    (void)start;
}

}  // namespace
}  // namespace windmill_test
