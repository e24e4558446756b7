// SphereCollider: a ball of `radius` around `center`, in the object's own space. A
// scaled object scales the radius by its largest axis scale, so it stays a ball.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeBuilder;

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    // Authored ("radius").
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    static void Describe(TypeBuilder<SphereCollider>& type);

private:
    float _radius = 0.5f;
};

}  // namespace engine
