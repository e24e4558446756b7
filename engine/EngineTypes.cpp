/*
 * Puts the registration functions of the engine's modules behind one call that several threads may
 * make at once. The first caller runs them all, and callers that arrive meanwhile wait inside
 * call_once until they are done.
 */
#include "engine/EngineTypes.h"

#include <mutex>

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/cameras/CameraTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/effects/EffectTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void DescribeEngineTypes() {
    // Once: databases may be made on several threads (parallel simulations).
    static std::once_flag once;
    std::call_once(once, [] {
        DescribeCoreTypes();
        RegisterContentTypes();
        DescribeRenderTypes();
        DescribeAnimationTypes();
        DescribeUiTypes();
        DescribeCameraTypes();
        DescribeEffectTypes();
        DescribePhysicsTypes();
        DescribeNavigationTypes();
        DescribeAudioTypes();
    });
    // Stands outside the once block, so it runs on each call and also covers types registered
    // since the last one.
    TypeRegistry::Global().RequireBases();
}

}  // namespace engine
