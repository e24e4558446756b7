// Collider: the base of the box and sphere colliders. A collider is a behaviour, so it
// has an enabled flag; it takes part in physics while it is enabled and its object is
// active in the hierarchy. Its shape (centre and size in the object's own space)
// follows the object's transform, rotation and scale included; its layer is its
// object's. A trigger collider reports contacts (OnTriggerEnter/OnTriggerExit) with
// every collider it begins or stops overlapping; see engine/physics/Physics.h.
// Depends on engine/core and the Physics service it registers with.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class Rigidbody;

enum class ColliderShape { Box, Sphere };

class Collider : public Behaviour {
public:
    // Authored. A change of these is seen by physics from its next step on (or at once
    // after Physics::Sync).
    bool isTrigger = false;
    glm::vec3 center{0};

    bool IsTrigger() const { return isTrigger; }
    ColliderShape Shape() const { return _shape; }
    // The nearest body up the parent chain, this object included; null when none.
    Rigidbody* AttachedRigidbody() const;
    // Creation order within the world; contacts and equal-distance hits are ordered by it.
    std::uint64_t CreationIndex() const { return _creationIndex; }

    void OnEnable() final;
    void OnDisable() final;
    ~Collider() override;

    static void Describe(TypeBuilder<Collider>& type);

protected:
    explicit Collider(ColliderShape shape) : _shape(shape) {}
    void OnAttached() final;

private:
    friend class Physics;
    ColliderShape _shape;
    std::uint64_t _creationIndex = 0;
    int _proxy = -1;  // index in Physics while it takes part
};

}  // namespace engine
