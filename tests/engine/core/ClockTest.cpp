// The wall clock idle production reads is UTC whatever the time zone: changing TZ between
// (or during) runs changes nothing the game counts with.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Sets TZ for the test's duration, then puts back what was there.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) _old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (_old)
            ::setenv("TZ", _old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> _old;
};

}  // namespace

TEST(WallClock, TheSystemClockReadsUtcInEveryTimeZone) {
    // POSIX zones: 14 hours ahead of UTC, 10 behind, and half an hour off with summer time.
    for (const char* zone : {"UTC0", "XXX-14", "HST10", "NST3:30NDT,M3.2.0,M11.1.0", "Pacific/Kiritimati"}) {
        TimeZone tz(zone);
        const std::time_t utc = std::time(nullptr);
        const engine::DateTime now = engine::SystemWallClock().UtcNow();
        EXPECT_NEAR(static_cast<double>(now.ticksSinceEpoch) / engine::DateTime::TicksPerSecond,
                    static_cast<double>(utc), 2)
            << zone;
        EXPECT_EQ(engine::DateTime::FromCivil(2026, 7, 1, 12).ToIso8601(), "2026-07-01T12:00:00Z") << zone;
        EXPECT_EQ(engine::DateTime::FromCivil(2026, 7, 1, 12).ticksSinceEpoch,
                  1782907200LL * engine::DateTime::TicksPerSecond)
            << zone;
    }
}
