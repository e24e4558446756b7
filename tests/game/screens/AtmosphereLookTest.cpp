/*
 * Checks the currency steps directly through the static LookFor, without a world or frames.
 */
#include "game/screens/AtmosphereController.h"

#include <gtest/gtest.h>

using namespace game;

TEST(AtmosphereLook, StepsUpFallsBackAboveTheFifthStageAndReturns) {
    struct Case {
        int currency;
        float target;
        float damping;
    };
    // Neighbouring values straddle each bound, which belongs to the lower step: 100 gives 0 and
    // 101 gives 1. From 170001 to 330000 the target drops back to 0.
    const Case cases[] = {
        {-5, 0, 3},      {0, 0, 3},      {100, 0, 3},    {101, 1, 3},     {1000, 1, 3},
        {1001, 2, 3},    {5000, 2, 3},   {5001, 3, 3},   {50000, 3, 3},   {50001, 4, 10},
        {170000, 4, 10}, {170001, 0, 3}, {330000, 0, 3}, {330001, 4, 10}, {2147483647, 4, 10},
    };
    for (const Case& c : cases) {
        const AtmosphereController::Look look = AtmosphereController::LookFor(c.currency);
        EXPECT_EQ(look.Target, c.target) << c.currency;
        EXPECT_EQ(look.DampingTime, c.damping) << c.currency;
    }
}
