#include "engine/effects/EffectTypes.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/effects/Rotator.h"
#include "engine/render/RenderTypes.h"

namespace engine {

void DescribeEffectTypes() {
    DescribeRenderTypes();
    Rotator::Describe();
    ParticleSystem::Describe();
    ParticleSystemRenderer::Describe();
}

}  // namespace engine
