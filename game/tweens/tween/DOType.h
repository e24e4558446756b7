// DOType: what a move, rotate, scale or UI-move asset does with its resolved vector.
// Authored content stores the number; any other number behaves as Default.
#pragma once
#include <cstdint>

namespace game {

enum class DOType : std::int32_t {
    Default = 0,  // tween to the vector
    Punch = 1,    // punch the target with the vector
    Shake = 2,    // shake the target with the vector as strength
};

}  // namespace game
