#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void SphereCollider::Describe() {
    Collider::Describe();
    TypeBuilder<SphereCollider>("SphereCollider").Base<Collider>().Component();
}

}  // namespace engine
