#include "app/simulate/BotStrategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using simulate::BotMove;
using simulate::BotStrategy;
using simulate::BotView;

// Two level-1 twins, a free point, a windmill affordable, the first of three stations full
// and the cars paying: every move is open.
BotView Board(double mergeGain) {
    BotView v;
    v.time = 40;
    v.currency = 30;
    v.targetCurrency = 1000;
    v.windmillUsable = true;
    v.windmillPrice = 20;
    v.incomeUsable = true;
    v.incomePrice = 400;
    v.chargeIncome = 5;
    v.nextChargeIncome = 7;
    v.pointLevels = {1, 1, 0, 0};
    v.maxWindmillLevel = 6;
    v.production = 2;
    v.newWindmillProduction = 1;
    v.mergeProductionGain = mergeGain;
    v.stations = 3;
    v.fullStations = 1;
    v.earnedPerSecond = 2;
    return v;
}

std::string Name(BotMove move) {
    switch (move) {
        case BotMove::Wait:
            return "wait";
        case BotMove::Merge:
            return "merge";
        case BotMove::BuyWindmill:
            return "windmill";
        case BotMove::BuyIncome:
            return "income";
    }
    return "?";
}

// A merge costs nothing: one that raises production while stations are still to fill is
// the best move there is, and the planners take it before spending; one that slows the
// charging they make only for room, and once the stations are full a merge does nothing.
TEST(BotStrategyTest, ThePlannersMergeWhenAMergeRaisesProductionAndOnlyForRoomOtherwise) {
    struct Case {
        const char* what;
        BotView view;
        const char* bestReturn;
        const char* save;
    };
    BotView full = Board(1.5);
    full.fullStations = 3;
    full.currency = 10;  // nothing affordable
    BotView crowded = Board(-0.4);
    crowded.pointLevels = {1, 1, 2, 3};
    BotView noPair = Board(0);
    noPair.pointLevels = {1, 2, 0, 0};
    BotView paused = Board(1.5);
    paused.maxWindmillLevel = 0;  // the bot's pause after a merge that did not take
    const std::vector<Case> cases{
        {"a merge that pays", Board(1.5), "merge", "merge"},
        {"a merge that slows, with room", Board(-0.4), "windmill", "windmill"},
        {"a merge that slows, for room", crowded, "merge", "merge"},
        {"every station full", full, "wait", "wait"},
        {"no pair", noPair, "windmill", "windmill"},
        {"merges paused", paused, "windmill", "windmill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Name(BotStrategy::Make("best-return")->Choose(c.view)), c.bestReturn);
        EXPECT_EQ(Name(BotStrategy::Make("save")->Choose(c.view)), c.save);
        EXPECT_EQ(Name(BotStrategy::Make("cheapest")->Choose(c.view)), c.view.CanMerge() ? "merge" : c.bestReturn)
            << "the new player merges every pair, paying or not";
    }
}

}  // namespace
