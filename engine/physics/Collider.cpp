/*
 * Ties a collider's life to the Physics service: attaching takes a creation index, and enabling
 * and disabling register and unregister it. Setters store the value first, then report it through
 * ShapeFieldsChanged.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has ended every contact; this covers a collider switched on
    // again by a hook during its own destruction.
    if (_proxy >= 0)
        if (auto* physics = GetWorld().TryGet<Physics>()) physics->Forget(*this);
}

// Taken on attaching rather than on enabling, so switching a collider off and on keeps its place
// in the order.
void Collider::OnAttached() { _creationIndex = GetWorld().Get<Physics>().NextCreationIndex(); }

void Collider::OnEnable() { GetWorld().Get<Physics>().Register(*this); }

void Collider::OnDisable() { GetWorld().Get<Physics>().Unregister(*this); }

void Collider::SetTrigger(bool trigger) {
    _isTrigger = trigger;
    ShapeFieldsChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeFieldsChanged();
}

void Collider::ShapeFieldsChanged() {
    // Without a proxy there is nothing to update in Physics, so the setters also work on a
    // disabled collider.
    if (_proxy >= 0) GetWorld().Get<Physics>().NoteFieldsChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Base<Behaviour>().Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center);
}

}  // namespace engine
