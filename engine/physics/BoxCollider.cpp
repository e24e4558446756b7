/*
 * Stores the box's size and passes each change to the collider base, which tells Physics if
 * needed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeFieldsChanged();
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Component().Field("size", &BoxCollider::_size);
}

}  // namespace engine
