// OfflineEarnings: what the time away brought. The windmills' catch-up fills the stations
// in list order; the pay rule follows the same order, so a station that filled an hour
// into the time away earns for the hours after that only.
//
// A full station's live rate is one car's pay per car stay (entry and charge: the
// station takes the next car as soon as one is charged); the level's OfflineSettings
// scale it and cap the hours.
// Depends on: OfflineSettings, game/util/Saturate.h.
#pragma once
#include <cstdint>
#include <vector>

namespace game {

class OfflineSettings;

struct StationAway {
    float capacity = 0;
    // Charged when the player left and when they came back.
    float before = 0;
    float after = 0;

    bool FullBefore() const { return before >= capacity; }
    bool FullAfter() const { return after >= capacity; }
    bool FilledWhileAway() const { return !FullBefore() && FullAfter(); }
    // The share of the capacity gained, 0 to 1.
    float Gain() const { return capacity > 0 ? (after - before) / capacity : 0; }
};

struct WelcomeBackReport {
    double awaySeconds = 0;
    std::vector<StationAway> stations;
    // Waiting to be taken, this time's and any left from an earlier one.
    std::int32_t payout = 0;
};

struct OfflineEarnings {
    // Seconds away beyond which the player is welcomed back.
    static constexpr double WelcomeAfterSeconds = 60;

    // The pay for `awaySeconds`, with `electricPerSecond` flowing into the stations (as
    // they stood when the player left) and `incomePerCar` paid every `carStaySeconds` by
    // each full one. None without settings; never negative.
    static std::int32_t Payout(const OfflineSettings* settings, double awaySeconds,
                               const std::vector<StationAway>& stations, double electricPerSecond,
                               std::int32_t incomePerCar, double carStaySeconds);
};

}  // namespace game
