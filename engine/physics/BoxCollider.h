// BoxCollider: a box `size` wide around `center`, both in the object's own space.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class TypeBuilder;

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    // Authored ("size").
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    static void Describe(TypeBuilder<BoxCollider>& type);

private:
    glm::vec3 _size{1};
};

}  // namespace engine
