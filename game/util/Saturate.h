// Saturate: the game's amounts (currency, prices, income) are 32-bit, as the saves hold
// them. Long play multiplies them past that range (income grows faster than its price);
// they stop at the largest amount instead of wrapping round to a negative one.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

// `value` truncated toward zero, as a cast would, then held within the 32-bit range.
inline std::int32_t SaturateToInt32(double value) {
    constexpr double most = std::numeric_limits<std::int32_t>::max();
    constexpr double least = std::numeric_limits<std::int32_t>::min();
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(value);
    if (whole >= most) return std::numeric_limits<std::int32_t>::max();
    if (whole <= least) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

}  // namespace game
