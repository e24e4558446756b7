// ParticleSystemRenderer: draws its object's particle effect with its materials, as
// camera-facing quads, as quads stretched along their motion (sparks, streaks) or as a
// mesh per particle; its property blocks work as any
// renderer's (a car's charge ring keeps its fill in the renderer-wide block).
#pragma once
#include "engine/content/AssetRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleRenderMode { Billboard, Stretched, Mesh };

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    MeshRef mesh;               // the mesh of each particle in Mesh mode
    float lengthScale = 0.08f;  // Stretched: the streak's length per unit of speed, on top of its size

    static void Describe(TypeBuilder<ParticleSystemRenderer>& type) {
        type.Base<Renderer>()
            .Component()
            .Field("renderMode", &ParticleSystemRenderer::renderMode)
            .Field("mesh", &ParticleSystemRenderer::mesh)
            .Field("lengthScale", &ParticleSystemRenderer::lengthScale);
    }
};

}  // namespace engine
