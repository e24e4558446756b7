#include "engine/physics/Rigidbody.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

// Physics caches each collider's body; a body coming or going invalidates that.
void Rigidbody::OnAttached() { GetWorld().Get<Physics>().NoteBodiesChanged(); }

Rigidbody::~Rigidbody() {
    if (Id().IsNone()) return;  // never attached
    if (auto* physics = GetWorld().TryGet<Physics>()) physics->NoteBodiesChanged();
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) { type.Base<Component>().Component(); }

}  // namespace engine
