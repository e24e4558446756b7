// SelectiveVector3: a 3D target value stored in a tween asset, whose flagged axes are
// taken from the target's current state instead (see GetValue).
#pragma once
#include <glm/glm.hpp>
#include "engine/core/TypeRegistry.h"

#include "game/tweens/general/ToType.h"

namespace game {

struct SelectiveVector3 {
    game::ToType ToType{};  // no flag: the stored vector is used whole
    float x = 0;
    float y = 0;
    float z = 0;

    bool HasToX() const { return HasFlag(ToType, game::ToType::ToX); }
    bool HasToY() const { return HasFlag(ToType, game::ToType::ToY); }
    bool HasToZ() const { return HasFlag(ToType, game::ToType::ToZ); }

    // A flagged axis keeps `defaultVector`'s value (the target's current one); a clear
    // axis takes the stored value.
    glm::vec3 GetValue(const glm::vec3& defaultVector) const {
        return {HasToX() ? defaultVector.x : x, HasToY() ? defaultVector.y : y, HasToZ() ? defaultVector.z : z};
    }

    static void Describe(engine::TypeBuilder<SelectiveVector3>& type) {
        type.Record()
            .Field("ToType", &SelectiveVector3::ToType)
            .Field("x", &SelectiveVector3::x)
            .Field("y", &SelectiveVector3::y)
            .Field("z", &SelectiveVector3::z);
    }
};

}  // namespace game
