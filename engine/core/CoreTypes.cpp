/*
 * Registers Component, then Behaviour and Transform with Component as their base, and the two
 * Space values by name, with the type registry.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void DescribeCoreTypes() {
    TypeBuilder<Component>("Component");
    TypeBuilder<Behaviour>("Behaviour").Base<Component>();
    TypeBuilder<Transform>("Transform").Base<Component>();
    EnumBuilder<Space>("Space").Member("Self", Space::Self).Member("World", Space::World);
}

}  // namespace engine
