// SelectiveVector3: a 3D target value stored in a tween asset, whose flagged axes are
// taken from the target's current state instead (see GetValue).
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/ToType.h"

namespace DOPlayer::General {

struct SelectiveVector3 {
    General::ToType ToType{};  // no flag: the stored vector is used whole
    float x = 0;
    float y = 0;
    float z = 0;

    bool HasToX() const { return HasFlag(ToType, General::ToType::ToX); }
    bool HasToY() const { return HasFlag(ToType, General::ToType::ToY); }
    bool HasToZ() const { return HasFlag(ToType, General::ToType::ToZ); }

    // A flagged axis keeps `defaultVector`'s value (the target's current one); a clear
    // axis takes the stored value.
    glm::vec3 GetValue(const glm::vec3& defaultVector) const {
        return {HasToX() ? defaultVector.x : x, HasToY() ? defaultVector.y : y, HasToZ() ? defaultVector.z : z};
    }
};

}  // namespace DOPlayer::General
