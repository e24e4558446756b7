// BoxCollider: a box `size` wide around `center`, both in the object's own space.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeBuilder;

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    glm::vec3 size{1};  // authored

    static void Describe(TypeBuilder<BoxCollider>& type);
};

}  // namespace engine
