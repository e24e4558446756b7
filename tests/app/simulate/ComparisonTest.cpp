/*
 * Checks the figures drawn from a set of runs and the comparison of two such sets, A and B.
 * Finishing makes runs of one level and strategy with chosen finishing times. Compare pairs the
 * sides by level and strategy, takes the difference of the medians for each measure, and flags it
 * when it exceeds the larger interquartile range of the two. The expected numbers are small enough
 * to work out by hand.
 */
#include "app/simulate/Comparison.h"

#include <gtest/gtest.h>

#include "app/simulate/Statistics.h"

namespace {

using simulate::Comparison;
using simulate::LevelRun;
using simulate::Statistics;

// Quantile q lies at position q * (n - 1) of the sorted values. For {1, 2, 3, 4} the lower
// quartile is at 0.75, a value of 1.75, and the upper at 2.25, a value of 3.25.
TEST(Statistics, QuartilesAreInterpolatedBetweenTheSortedRuns) {
    const struct {
        std::vector<double> values;
        double median, iqr;
    } cases[] = {
        {{}, 0, 0},
        {{7}, 7, 0},
        {{4, 2}, 3, 1},             // quartiles at 2.5 and 3.5
        {{30, 10, 20}, 20, 10},     // at 15 and 25
        {{1, 2, 3, 4}, 2.5, 1.5},   // at 1.75 and 3.25
        {{5, 5, 5, 5, 100}, 5, 0},  // one odd run is no spread
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Statistics::Median(c.values), c.median);
        EXPECT_DOUBLE_EQ(Statistics::InterquartileRange(c.values), c.iqr);
    }
    // The ends of the range give the smallest and the largest value, with no neighbour beyond them
    // to interpolate towards.
    EXPECT_DOUBLE_EQ(Statistics::Quantile({10, 20, 30}, 0), 10);
    EXPECT_DOUBLE_EQ(Statistics::Quantile({10, 20, 30}, 1), 30);
}

// Runs of level 1 with one strategy that finish at the given times (none: not finished).
simulate::SimulationResult Finishing(const std::vector<std::optional<double>>& times, int purchases = 3) {
    simulate::SimulationResult result;
    for (std::size_t i = 0; i < times.size(); ++i) {
        LevelRun r;
        r.levelNo = 1;
        r.run = static_cast<int>(i);
        r.strategy = "cheapest";
        r.levelDone = times[i];
        // The same in every run, so this measure never differs between two sets.
        r.firstFullStation = 10;
        // Only the number of purchases matters to the tests, so they are copies of one.
        r.purchases.assign(static_cast<std::size_t>(purchases), {1, "windmill", 10});
        r.settings = "levels/Level1.json";
        result.runs.push_back(r);
    }
    return result;
}

TEST(Comparison, FlagsADifferenceOnlyWhenItIsPastTheLargerSpread) {
    const struct {
        const char* what;
        std::vector<std::optional<double>> a, b;
        // The difference is B's median less A's. For B's wider spread: B's quartiles are 112.5 and
        // 137.5, a spread of 25, so a difference of 125 - 110 = 15 stays unflagged.
        double difference, spread;
        std::string flag;  // empty: not past the spread
    } cases[] = {
        {"the same runs", {100, 110, 120}, {100, 110, 120}, 0, 10, ""},
        {"inside A's spread", {100, 110, 120}, {105, 115, 116}, 5, 10, ""},
        {"inside B's wider spread", {110, 110, 110}, {100, 125, 150}, 15, 25, ""},
        {"past both", {100, 110, 120}, {130, 140, 150}, 30, 10, "slower (+30.0 s)"},
        {"faster", {100, 110, 120}, {60, 70, 80}, -40, 10, "faster (-40.0 s)"},
        {"no spread at all", {100, 100, 100}, {100.5, 100.5, 100.5}, 0.5, 0, "slower (+0.5 s)"},
        // A run that did not finish counts as the time allowed (1000 s).
        {"unfinished", {100, 100, 100}, {100, std::nullopt, std::nullopt}, 900, 450, "slower (+900.0 s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = Comparison::Compare(Finishing(c.a), Finishing(c.b), 1000);
        ASSERT_EQ(rows.size(), 1u);
        const auto& done = rows[0].measures.at(0);
        EXPECT_EQ(done.measure, "time to finish");
        EXPECT_NEAR(done.Difference(), c.difference, 1e-9);
        EXPECT_NEAR(done.spread, c.spread, 1e-9);
        EXPECT_EQ(done.pastSpread, !c.flag.empty());
        EXPECT_EQ(done.flag, c.flag);
        // Purchases, merges and first full station are alike on both sides, so the row is flagged
        // exactly when the finishing time is. In the unfinished case the finished counts flag it
        // as well.
        EXPECT_EQ(rows[0].Flagged(), !c.flag.empty());
    }
}

// Unfinished runs count as the time allowed, so B finishing none at all can sit inside A's
// spread: the finished counts flag it.
TEST(Comparison, FewerRunsFinishedIsFlaggedWhateverTheTimes) {
    // A counts as 995 and 1000: median 997.5, spread 2.5. B counts as 1000 twice, so the
    // difference is 2.5 too. A difference equal to the spread is not past it.
    const auto rows =
        Comparison::Compare(Finishing({995, std::nullopt}), Finishing({std::nullopt, std::nullopt}), 1000);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].measures[0].pastSpread);
    EXPECT_TRUE(rows[0].Flagged());
    EXPECT_EQ(rows[0].Flags(), "fewer runs finished (0 of 2 on B, 1 on A)");
    EXPECT_EQ(Comparison::Compare(Finishing({std::nullopt}), Finishing({std::nullopt}), 1000)[0].Flags(), "");
}

TEST(Comparison, ComparesEveryMeasureAndCountsTheFinishedRunsOfBothSides) {
    // B's times count as 100, 110 and 1000, so both medians are 110. The purchases are 3 against 5
    // with no spread, which makes +2 a flagged difference.
    const auto rows = Comparison::Compare(Finishing({100, 110, 120}, 3), Finishing({100, 110, std::nullopt}, 5), 1000);
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    EXPECT_EQ(row.levelNo, 1);
    EXPECT_EQ(row.strategy, "cheapest");
    EXPECT_EQ(row.runs, 3);
    EXPECT_EQ(row.finishedA, 3);
    EXPECT_EQ(row.finishedB, 2);
    EXPECT_EQ(row.settingsA, "Level1");
    std::vector<std::string> names;
    for (const auto& m : row.measures) names.push_back(m.measure);
    // The order is part of the contract: these tests pick measures by index.
    EXPECT_EQ(names,
              (std::vector<std::string>{"time to finish", "first full station", "purchases", "merges", "stalled"}));
    EXPECT_EQ(row.measures[2].flag, "more purchases (+2)");
    EXPECT_FALSE(row.measures[0].pastSpread) << "110 and 110: the medians agree, the slow run is in the spread";
    EXPECT_EQ(row.Flags(), "fewer runs finished (2 of 3 on B, 3 on A); more purchases (+2)");
    // A level or strategy only one side played has nothing to compare.
    auto other = Finishing({100});
    // Level 1 is now only in A and level 2 only in B, so no pair is left and the result is empty
    // rather than a row with one side missing.
    other.runs[0].levelNo = 2;
    EXPECT_TRUE(Comparison::Compare(Finishing({100}), other, 1000).empty());
}

}  // namespace
