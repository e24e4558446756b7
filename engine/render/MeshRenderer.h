// MeshRenderer: draws the mesh of the object's MeshFilter, part by part with the material
// of each part's slot.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type) { type.Base<Renderer>().Component(); }
};

}  // namespace engine
