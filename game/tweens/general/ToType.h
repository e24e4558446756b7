// ToType: which axes of a selective vector keep the target's current value (flags).
// Authored content stores the number; 1 has no meaning, nor has any bit beyond ToZ.
#pragma once
#include <cstdint>

namespace game {

enum class ToType : std::int32_t {
    ToX = 2,
    ToY = 4,
    ToZ = 8,
};

constexpr ToType operator|(ToType a, ToType b) {
    return static_cast<ToType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr bool HasFlag(ToType flags, ToType flag) {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace game
