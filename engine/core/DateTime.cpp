/*
 * Converts between calendar dates and ticks by way of a day count from 1970-01-01. FromCivil goes
 * from date to days, seconds and ticks; ToIso8601 goes back and drops the fraction of a second.
 * Both date helpers work in 400-year eras of 146097 days.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so the leap day comes last: 1970-01-01 counts as year 1969, day
    // 306, and comes out as 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing: the era's last day, 146096, gives 145999 / 365 =
    // 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, double second) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t wholeSeconds = days * 86400 + hour * 3600 + minute * 60;
    return {wholeSeconds * TicksPerSecond + static_cast<std::int64_t>(std::llround(second * TicksPerSecond))};
}

std::string DateTime::ToIso8601(bool compact) const {
    std::int64_t seconds = ticksSinceEpoch / TicksPerSecond;
    // Division truncates toward zero, so times before 1970 are stepped down: tick -1 becomes
    // second -1, then day -1 with 86399 left, 1969-12-31T23:59:59Z.
    if (ticksSinceEpoch % TicksPerSecond < 0) --seconds;
    std::int64_t days = seconds / 86400;
    std::int64_t rem = seconds % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[40];
    int hh = static_cast<int>(rem / 3600), mm = static_cast<int>(rem / 60 % 60), ss = static_cast<int>(rem % 60);
    if (compact)
        std::snprintf(buf, sizeof buf, "%04lld%02u%02uT%02d%02d%02dZ", static_cast<long long>(y), m, d, hh, mm, ss);
    else
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d, hh, mm, ss);
    return buf;
}

}  // namespace engine
