/*
 * Registers the effect enums, records and components under their names. The render types are
 * described first, then the enums and the module records, and the components last, so
 * ParticleSystem comes after the enum and records that its fields are built from.
 */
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
        .Member("Stretched", ParticleRenderMode::Stretched)
        .Member("Mesh", ParticleRenderMode::Mesh);
    // A shape added to the enum needs its own Member line here to be registered by name.
    EnumBuilder<ParticleShape>("ParticleShape")
        .Member("Sphere", ParticleShape::Sphere)
        .Member("Hemisphere", ParticleShape::Hemisphere)
        .Member("Cone", ParticleShape::Cone)
        .Member("Circle", ParticleShape::Circle)
        .Member("Box", ParticleShape::Box);
    TypeBuilder<ParticleSystem::MainModule>("ParticleSystemMainModule");
    TypeBuilder<ParticleSystem::ShapeModule>("ParticleSystemShapeModule");
    TypeBuilder<Rotator>("Rotator");
    TypeBuilder<ParticleSystem>("ParticleSystem");
    TypeBuilder<ParticleSystemRenderer>("ParticleSystemRenderer");
}

}  // namespace engine
