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
    // Authored ("isTrigger", "center"). A change is seen by physics from its next step on
    // (a ray cast sees a new centre at once, as does Physics::Sync everything).
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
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
    // Physics looks at a collider again only when told: its transform moved, or a setter
    // changed its shape or trigger flag.
    void ShapeFieldsChanged();

private:
    friend class Physics;
    bool _isTrigger = false;
    glm::vec3 _center{0};
    ColliderShape _shape;
    std::uint64_t _creationIndex = 0;
    int _proxy = -1;  // index in Physics while it takes part
};

}  // namespace engine
