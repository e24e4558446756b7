/*
 * Seeds generators with fixed numbers and checks their draws for repeatability, for bounds and for
 * the number of draws counted.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using engine::Random;

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float x = a.Range(0.0f, 1.0f);
        EXPECT_EQ(x, b.Range(0.0f, 1.0f));
        differs |= x != c.Range(0.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        float f = r.Range(1.2f, 1.5f);
        ASSERT_GE(f, 1.2f);
        ASSERT_LE(f, 1.5f);
        int n = r.Range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        // The integer range holds 3, 4 and 5. Both ends must turn up within the 20000 rounds,
        // since a generator that never reached one would still pass the bounds checks.
        sawLow |= n == 3;
        sawHigh |= n == 5;
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // A range with equal ends gives that end back, even for integers, where the upper bound is
    // otherwise excluded.
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Random, EachRangeOrValueCallIsOneDraw) {
    Random r(1);
    r.Range(0, 10);
    r.Range(0.0f, 1.0f);
    r.Value();
    EXPECT_EQ(r.DrawCount(), 3u);
}
