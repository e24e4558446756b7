#include "engine/effects/EffectTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/effects/Rotator.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void DescribeEffectTypes() {
    DescribeRenderTypes();
    EnumBuilder<ParticleRenderMode>("ParticleRenderMode")
        .Member("Billboard", ParticleRenderMode::Billboard)
        .Member("Mesh", ParticleRenderMode::Mesh);
    TypeBuilder<ParticleSystem::MainModule>("ParticleSystemMainModule");
    TypeBuilder<Rotator>("Rotator");
    TypeBuilder<ParticleSystem>("ParticleSystem");
    TypeBuilder<ParticleSystemRenderer>("ParticleSystemRenderer");
}

}  // namespace engine
