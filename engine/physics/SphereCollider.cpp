/*
 * Setting the radius stores it before telling the base class that the shape changed, and the same
 * member is described as "radius".
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeFieldsChanged();
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Component().Field("radius", &SphereCollider::_radius);
}

}  // namespace engine
