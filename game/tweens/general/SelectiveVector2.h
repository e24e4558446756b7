// SelectiveVector2: a 2D target value stored in a tween asset, whose flagged axes are
// taken from the target's current state instead (see GetValue).
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/ToType.h"

namespace DOPlayer::General {

struct SelectiveVector2 {
    General::ToType ToType{};  // no flag: the stored vector is used whole
    float x = 0;
    float y = 0;

    bool HasToX() const { return HasFlag(ToType, General::ToType::ToX); }
    bool HasToY() const { return HasFlag(ToType, General::ToType::ToY); }

    // A flagged axis keeps `defaultVector`'s value (the target's current one); a clear
    // axis takes the stored value.
    glm::vec2 GetValue(const glm::vec2& defaultVector) const {
        return {HasToX() ? defaultVector.x : x, HasToY() ? defaultVector.y : y};
    }
};

}  // namespace DOPlayer::General
