#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/CoreTypes.h"

namespace engine {

void DescribeAnimationTypes() {
    DescribeCoreTypes();
    AnimationClip::Describe();
    AnimatorController::Describe();
    Animator::Describe();
}

}  // namespace engine
