// DateTime: a point in time as 100-nanosecond ticks since 1970-01-01 00:00:00.
// The engine's wall clock hands these out in UTC.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    std::int64_t ticksSinceEpoch = 0;

    static DateTime FromSeconds(double secondsSinceEpoch) {
        return {static_cast<std::int64_t>(secondsSinceEpoch * TicksPerSecond)};
    }
    // Proleptic Gregorian calendar date and time of day, all in UTC.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

    DateTime AddSeconds(double seconds) const {
        return {ticksSinceEpoch + static_cast<std::int64_t>(seconds * TicksPerSecond)};
    }
    // ISO 8601 in UTC, to the second, e.g. 2026-12-22T21:05:00Z; with compact=true 20261222T210500Z.
    std::string ToIso8601(bool compact = false) const;

    friend auto operator<=>(DateTime, DateTime) = default;
};

}  // namespace engine
