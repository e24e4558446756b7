/*
 * Registers the bounds and box structs, then the nav-mesh asset whose fields hold them.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

void DescribeNavigationTypes() {
    TypeBuilder<NavMeshBounds>("NavMeshBounds");
    TypeBuilder<WalkableBox>("WalkableBox");
    TypeBuilder<NavMeshData>("NavMeshData");
}

}  // namespace engine
