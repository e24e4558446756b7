// WindmillPoint: a slot of the level template on which one windmill stands. A windmill
// recognises a point by contact: a collider tagged "WindmillPoint", with the point on
// that collider's object or its nearest ancestor that has one.
// Depends on: engine/core (Behaviour, Ref), engine/physics (Collider).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace game {

class Windmill;

class WindmillPoint : public engine::Behaviour {
public:
    // Unique within the level.
    std::int32_t Id = 0;
    // The drop rule measures distances from its position.
    engine::Ref<engine::Collider> Collider;
    // The windmill standing here; a destroyed one counts as none, so the point is free.
    engine::Ref<game::Windmill> Windmill;

    // The point a contact with `other` means, or null when it is no point.
    static WindmillPoint* PointOf(engine::Collider& other);

    static void Describe(engine::TypeBuilder<WindmillPoint>& type);
};

}  // namespace game
