// SelectiveVector2: a 2D target value stored in a tween asset, whose flagged axes are
// taken from the target's current state instead (see GetValue).
#pragma once
#include <glm/glm.hpp>
#include "engine/core/TypeRegistry.h"

#include "game/tweens/general/ToType.h"

namespace game {

struct SelectiveVector2 {
    game::ToType ToType{};  // no flag: the stored vector is used whole
    float x = 0;
    float y = 0;

    bool HasToX() const { return HasFlag(ToType, game::ToType::ToX); }
    bool HasToY() const { return HasFlag(ToType, game::ToType::ToY); }

    // A flagged axis keeps `defaultVector`'s value (the target's current one); a clear
    // axis takes the stored value.
    glm::vec2 GetValue(const glm::vec2& defaultVector) const {
        return {HasToX() ? defaultVector.x : x, HasToY() ? defaultVector.y : y};
    }

    static void Describe(engine::TypeBuilder<SelectiveVector2>& type) {
        type.Record()
            .Field("ToType", &SelectiveVector2::ToType)
            .Field("x", &SelectiveVector2::x)
            .Field("y", &SelectiveVector2::y);
    }
};

}  // namespace game
