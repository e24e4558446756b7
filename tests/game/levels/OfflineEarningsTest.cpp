// The pay for time away: each full station earns its share of the live pay for the part of
// the time away after it filled, capped, and never anything negative or without settings.
#include "game/levels/OfflineEarnings.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/levels/OfflineSettings.h"

using namespace game;

namespace {

struct PayCase {
    const char* name;
    bool withSettings;
    double awaySeconds;
    std::vector<StationAway> stations;
    double electricPerSecond;
    std::int32_t expected;
};

// A quarter of 10 a car every 2 s (1.25 a second a full station), at most one hour.
constexpr std::int32_t Income = 10;
constexpr double Stay = 2;

std::ostream& operator<<(std::ostream& out, const PayCase& c) { return out << c.name; }

class OfflinePay : public testing::TestWithParam<PayCase> {};

}  // namespace

TEST_P(OfflinePay, FollowsTheStationsAsTheyFill) {
    const PayCase& c = GetParam();
    OfflineSettings settings;
    settings.RateFraction = 0.25f;
    settings.CapHours = 1;
    EXPECT_EQ(OfflineEarnings::Payout(c.withSettings ? &settings : nullptr, c.awaySeconds, c.stations,
                                      c.electricPerSecond, Income, Stay),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfflinePay,
    testing::Values(PayCase{"NoSettingsPayNothing", false, 3600, {{100, 100, 100}}, 1, 0},
                    PayCase{"AFullStationEarnsTheWholeTime", true, 1000, {{100, 100, 100}}, 0, 1250},
                    PayCase{"TimeBeyondTheCapEarnsNothing", true, 8 * 3600, {{100, 100, 100}}, 0, 4500},
                    // 50 to fill at 1 a second: full after 50 s of the 1000.
                    PayCase{"AStationEarnsFromTheMomentItFilled", true, 1000, {{100, 50, 100}}, 1, 1187},
                    // The second waits for the first's 50 and its own 100: 950 and 850 s at 1.25.
                    PayCase{"StationsFillInTheirOrder", true, 1000, {{100, 50, 100}, {100, 0, 100}}, 1, 2250},
                    PayCase{"NoWindmillsFillNothing", true, 1000, {{100, 100, 100}, {100, 0, 0}}, 0, 1250},
                    PayCase{"AClockMovedBackPaysNothing", true, -3600, {{100, 100, 100}}, 1, 0},
                    PayCase{"NoStationsPayNothing", true, 3600, {}, 1, 0}),
    [](const testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

TEST(OfflinePay, EightHoursOfABigLevelStopAtTheLargestAmount) {
    OfflineSettings settings;
    settings.RateFraction = 1;
    settings.CapHours = 1e6f;
    EXPECT_EQ(OfflineEarnings::Payout(&settings, 1e12, {{1, 1, 1}}, 0, 2000000000, 0.1), 2147483647);
}
