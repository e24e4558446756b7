/*
 * The pacer is handed the time with each call, so the idle rule is checked without a real clock.
 */
#include "platform/window/IdlePacer.h"

#include <gtest/gtest.h>

using platform::IdlePacer;

TEST(IdlePacer, AWindowLeftAloneIsDrawnAtTheIdleRateAndInputBringsTheFullRateBack) {
    IdlePacer pacer(5, 20);
    pacer.Input(100);
    EXPECT_EQ(pacer.FrameRate(101, 60), 60);
    EXPECT_EQ(pacer.FrameRate(104.9, 0), 0) << "unlimited (vsync) while the player is about";
    // Idle starts at exactly 5 seconds: 104.9 is 4.9 after the input, 105 is 5.
    EXPECT_EQ(pacer.FrameRate(105, 60), 20);
    EXPECT_EQ(pacer.FrameRate(500, 0), 20);
    EXPECT_EQ(pacer.FrameRate(500, 10), 10) << "never faster than asked";
    pacer.Input(500);
    EXPECT_EQ(pacer.FrameRate(500, 60), 60);
}
