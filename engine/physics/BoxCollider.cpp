#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void BoxCollider::Describe() {
    Collider::Describe();
    TypeBuilder<BoxCollider>("BoxCollider").Base<Collider>().Component();
}

}  // namespace engine
