// Extension's vector helpers that do more than one line.
#include "game/util/Extension.h"

#include "engine/core/Log.h"

namespace game {

// The x and y of addVector go, in that order, to the two axes named: (1, 2, 3) plus (10, 20) on XZ
// gives (11, 2, 23). Other values log a warning and return the zero vector, not the input.
glm::vec3 Extension::Add(glm::vec3 vector, glm::vec2 addVector, Vector3Axis axes) {
    switch (axes) {
        case Vector3Axis::XY:
            return {vector.x + addVector.x, vector.y + addVector.y, vector.z};
        case Vector3Axis::XZ:
            return {vector.x + addVector.x, vector.y, vector.z + addVector.y};
        case Vector3Axis::YZ:
            return {vector.x, vector.y + addVector.x, vector.z + addVector.y};
        default:
            engine::Log::Warning(fmt::format("{0} is not with Add(Vector2, Vector3Axis)", ToString(axes)));
            return {0, 0, 0};
    }
}

}  // namespace game
