/*
 * Works out the pay for time away in one pass over the stations, adding up each one's paid seconds
 * after it filled.
 */
#include "game/levels/OfflineEarnings.h"

#include <algorithm>
#include <cmath>

#include "game/levels/OfflineSettings.h"
#include "game/util/Saturate.h"

namespace game {

std::int32_t OfflineEarnings::Payout(const OfflineSettings* settings, double awaySeconds,
                                     const std::vector<StationAway>& stations, double electricPerSecond,
                                     std::int32_t incomePerCar, double carStaySeconds) {
    if (!settings || !(awaySeconds > 0) || !(carStaySeconds > 0) || incomePerCar <= 0) return 0;
    const double paidSeconds = std::min(awaySeconds, static_cast<double>(settings->CapHours) * 3600);
    const double perSecond = static_cast<double>(settings->RateFraction) * incomePerCar / carStaySeconds;
    double roomBefore = 0;  // electricity the stations ahead still needed
    double total = 0;
    for (const StationAway& station : stations) {
        if (!station.FullBefore()) roomBefore += static_cast<double>(station.capacity) - station.before;
        // Capacities 100 and 50, charged 40 and 0, at 1 per second: full from 60 s and 110 s, so
        // 100 s away pays 40 s and nothing. Without electricity an unfilled station never starts
        // earning.
        const double fullFrom = roomBefore <= 0 ? 0 : electricPerSecond > 0 ? roomBefore / electricPerSecond : INFINITY;
        total += std::max(0.0, paidSeconds - fullFrom) * perSecond;
    }
    return SaturateToInt32(std::max(0.0, total));
}

}  // namespace game
