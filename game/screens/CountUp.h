// CountUp: numbers on a screen that run up from zero to their value when it opens,
// quickly at first and settling at the end, on the real-time clock (a paused game
// still counts).
#pragma once
#include <algorithm>
#include <cmath>

namespace game {

struct CountUp {
    double startedAt = 0;
    double seconds = 1.2;

    void Start(double now) { startedAt = now; }
    // 0 at the start, 1 from `seconds` on.
    double Fraction(double now) const {
        if (!(seconds > 0)) return 1;
        const double t = std::clamp((now - startedAt) / seconds, 0.0, 1.0);
        return 1 - std::pow(1 - t, 3);
    }
    bool Done(double now) const { return Fraction(now) >= 1; }
    // `value` as far as the count has come, whole.
    double Of(double value, double now) const { return Done(now) ? value : std::floor(value * Fraction(now)); }
};

}  // namespace game
