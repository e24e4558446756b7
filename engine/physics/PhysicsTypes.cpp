/*
 * One call registers the core types first and then the physics types, each under the name given as
 * a string, so a caller needs no separate step for the core ones.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void DescribePhysicsTypes() {
    DescribeCoreTypes();
    TypeBuilder<Collider>("Collider");
    TypeBuilder<BoxCollider>("BoxCollider");
    TypeBuilder<SphereCollider>("SphereCollider");
    TypeBuilder<Rigidbody>("Rigidbody");
    TypeBuilder<LayerMask>("LayerMask");
}

}  // namespace engine
