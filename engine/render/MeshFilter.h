// MeshFilter: the mesh that the object's MeshRenderer draws.
#pragma once
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    MeshRef mesh;

    static void Describe(TypeBuilder<MeshFilter>& type) {
        type.Base<Component>().Component().Field("mesh", &MeshFilter::mesh);
    }
};

}  // namespace engine
