// Clocks the world reads. Both are injectable: tests and scripted runs use the
// manual ones, so they can step frames exactly and move the wall clock as if the
// game had been closed for a while.
#pragma once
#include <chrono>

#include "engine/core/DateTime.h"

namespace engine {

// The current UTC time, for idle production.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual DateTime UtcNow() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    DateTime UtcNow() const override {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        return {
            std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now).count()};
    }
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(DateTime start = DateTime::FromCivil(2026, 1, 1)) : _now(start) {}
    DateTime UtcNow() const override { return _now; }
    void Set(DateTime t) { _now = t; }
    void Advance(double seconds) { _now = _now.AddSeconds(seconds); }

private:
    DateTime _now;
};

// Seconds of real time since some fixed start; drives frames in live play.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double Seconds() const = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    SteadyFrameClock() : _start(std::chrono::steady_clock::now()) {}
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace engine
