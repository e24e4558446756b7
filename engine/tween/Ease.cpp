/*
 * Computes eased progress for tweens and converts ease kinds from numbers and to and from names.
 * Evaluate clamps the progress, then picks the formula by kind, either inline or in a helper above
 * it. Many in-out curves play the in shape at half size, then the out shape. Only the Elastic,
 * Back and Flash kinds read the shape parameters.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float TwoPi = glm::two_pi<float>();

float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPower(float t, int n) { return Power(t, n); }
// The in curve turned about the centre, 1 - in(1 - t): for n = 3, t = 0.5 gives 1 - 0.125 = 0.875.
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
float InOutPower(float t, int n) { return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2; }

// The exponential alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
// OutExpo pins its end for the same reason.
float InExpo(float t) { return t <= 0 ? 0 : std::exp2(10 * (t - 1)); }
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); }
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : 1 - std::exp2(10 - 20 * t) / 2;
}

// Needs t within [0, 1]: beyond 1 the square root would get a negative number and yield NaN. The
// clamp in Evaluate ensures this.
float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
}

// Elastic after Penner: a decaying sine; amplitudes below 1 cannot reach the end and are raised to 1.
struct Elastic {
    float amplitude;
    float period;
    float shift;
    Elastic(const EaseParams& p, float standardPeriod)
        : amplitude(p.amplitude), period(p.period > 0 ? p.period : standardPeriod) {
        // asin is undefined above 1, so 1 / amplitude must not exceed 1. Either branch picks the
        // shift so that amplitude * Wave(0) is -1, which makes OutElastic leave from 0 and
        // InElastic arrive at 1 without a jump.
        if (amplitude < 1) {
            amplitude = 1;
            shift = period / 4;
        } else {
            shift = period / TwoPi * std::asin(1 / amplitude);
        }
    }
    float Wave(float u) const { return std::sin((u - shift) * TwoPi / period); }
};
float InElastic(float t, const EaseParams& p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    Elastic e(p, 0.3f);
    return -(e.amplitude * std::exp2(10 * (t - 1)) * e.Wave(t - 1));
}
float OutElastic(float t, const EaseParams& p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    Elastic e(p, 0.3f);
    return e.amplitude * std::exp2(-10 * t) * e.Wave(t) + 1;
}
float InOutElastic(float t, const EaseParams& p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    Elastic e(p, 0.45f);  // the standard in-out curve: each half is squeezed, so it swings longer
    // u runs from -1 to 1. At u = 0 both formulas give 0.5, since amplitude * Wave(0) is -1, so
    // the halves join.
    float u = 2 * t - 1;
    if (u < 0) return -0.5f * e.amplitude * std::exp2(10 * u) * e.Wave(u);
    return 0.5f * e.amplitude * std::exp2(-10 * u) * e.Wave(u) + 1;
}

// Dips below 0 before rising: with s = 1.70158, t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
// -0.088. With s = 0 it is a plain cubic.
float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }
float OutBack(float t, float s) {
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
float InOutBack(float t, float s) {
    s *= 1.525f;  // keeps the overshoot of each half as deep as a full-length Back
    float u = 2 * t;
    if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
    // Moves u from [1, 2] to [-1, 0], the range the out shape is written for.
    u -= 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}

// Four parabolas that touch 1 where they meet. The first reaches 1 at t = 1 / d because n equals d
// * d. Each later one is centred on its own span and lifted to fit: the second is 0.5 / d wide on
// either side, which adds 0.25 to its low point of 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? InBounce(2 * t) / 2 : OutBounce(2 * t - 1) / 2 + 0.5f; }

// Flash: the value swings between start and end, reaching the end `flashes` times
// (the last time at t = 1). InFlash grows the swings from nothing, OutFlash lets them
// settle into the end, InOutFlash does both, one after the other.
float FlashWave(float t, int flashes) {
    // An odd number of half swings makes the wave end at the top: 3 flashes give 5, so t = 1 lands
    // on k = 5, f = 0 and returns 1. Even half swings rise, odd ones fall.
    const int halfSwings = 2 * std::max(1, flashes) - 1;
    float x = t * float(halfSwings);
    float k = std::floor(x);
    float f = x - k;
    return (static_cast<long>(k) % 2 == 0) ? f : 1 - f;
}
float Flash(float t, int n) { return FlashWave(t, n); }
float InFlash(float t, int n) { return FlashWave(t, n) * t; }
// Where the wave is 0 this gives t, and where it is 1 this gives 1, so the low points climb
// towards the end value.
float OutFlash(float t, int n) { return t + (1 - t) * FlashWave(t, n); }
float InOutFlash(float t, int n) { return t < 0.5f ? InFlash(2 * t, n) / 2 : 0.5f + OutFlash(2 * t - 1, n) / 2; }

// Indexed by the enumerator's number, so the order must match Ease exactly. A forgotten entry
// still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, EaseKindCount> Names = {
    "Unset",      "Linear",       "InSine",     "OutSine",    "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",    "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
    "Flash",      "InFlash",      "OutFlash",   "InOutFlash",
};

}  // namespace

float Evaluate(Ease ease, float t, const EaseParams& p) {
    // Progress that overruns the duration lands on the end value, and the helpers can count on t
    // being in [0, 1].
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * glm::half_pi<float>());
        case Ease::OutSine:
            return std::sin(t * glm::half_pi<float>());
        case Ease::InOutSine:
            return (1 - std::cos(t * glm::pi<float>())) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InElastic:
            return InElastic(t, p);
        case Ease::OutElastic:
            return OutElastic(t, p);
        case Ease::InOutElastic:
            return InOutElastic(t, p);
        case Ease::InBack:
            return InBack(t, p.overshoot);
        case Ease::OutBack:
            return OutBack(t, p.overshoot);
        case Ease::InOutBack:
            return InOutBack(t, p.overshoot);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
        case Ease::Flash:
            return Flash(t, p.flashes);
        case Ease::InFlash:
            return InFlash(t, p.flashes);
        case Ease::OutFlash:
            return OutFlash(t, p.flashes);
        case Ease::InOutFlash:
            return InOutFlash(t, p.flashes);
    }
    return t * (2 - t);  // unreachable for values that passed EaseFromNumber
}

Ease EaseFromNumber(std::int32_t number) {
    // Checked before the cast, so 35 is the last number accepted and 36 throws.
    if (number < 0 || number >= EaseKindCount)
        throw std::invalid_argument("ease: " + std::to_string(number) + " is not an ease kind (0 to " +
                                    std::to_string(EaseKindCount - 1) + ")");
    return static_cast<Ease>(number);
}

// The view refers to a string literal, so callers may keep it.
std::string_view EaseName(Ease ease) {
    auto n = static_cast<std::int32_t>(ease);
    return n >= 0 && n < EaseKindCount ? Names[static_cast<std::size_t>(n)] : std::string_view{};
}

// The match is exact, including case: "outquad" finds nothing, while "Unset" is accepted as a
// kind.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
