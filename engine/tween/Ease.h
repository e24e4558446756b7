// Ease: the curves that shape a tween's progress. Evaluate maps linear progress
// t in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic leave the range
// between). Authored content stores ease kinds by name or by number, so the numbers
// below are fixed for good: never reorder, only append.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::int32_t {
    Unset = 0,  // the engine's default ease: OutQuad
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;
inline constexpr int EaseKindCount = 36;

// The shape parameters of the eases that have them; the defaults hold unless a tween sets others.
struct EaseParams {
    float overshoot = 1.70158f;  // Back: how far past the end it swings
    float amplitude = 1.0f;      // Elastic: height of the swings (at least 1)
    // Elastic: length of one swing, as a fraction of the duration; 0 takes the curve's
    // standard one (0.3, and 0.45 for InOutElastic, as every easing reference draws them).
    float period = 0;
    int flashes = 3;  // Flash kinds: how many times the value reaches the end (at least 1)
};

float Evaluate(Ease ease, float t, const EaseParams& params = {});

// A number read from content; throws std::invalid_argument naming the number when it is no ease kind.
Ease EaseFromNumber(std::int32_t number);
// "OutQuad" and the like; empty for a value outside the enumeration.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
