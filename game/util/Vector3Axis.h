// Vector3Axis: an axis, or a pair of axes, of a 3D vector.
#pragma once
#include <cstdint>
#include <string>

namespace game {

enum class Vector3Axis : std::int32_t {
    None = 0,
    X = 1,
    Y = 2,
    Z = 3,
    XY = 4,
    XZ = 5,
    YZ = 6,
    XYZ = 7,
};

// The member's name ("XZ"); a value that names no member gives its number.
inline std::string ToString(Vector3Axis axis) {
    switch (axis) {
        case Vector3Axis::None:
            return "None";
        case Vector3Axis::X:
            return "X";
        case Vector3Axis::Y:
            return "Y";
        case Vector3Axis::Z:
            return "Z";
        case Vector3Axis::XY:
            return "XY";
        case Vector3Axis::XZ:
            return "XZ";
        case Vector3Axis::YZ:
            return "YZ";
        case Vector3Axis::XYZ:
            return "XYZ";
    }
    return std::to_string(static_cast<std::int32_t>(axis));
}

}  // namespace game
