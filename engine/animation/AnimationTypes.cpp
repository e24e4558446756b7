/*
 * Gives the registry the names of the animation enums, records, assets and component. The enums
 * come first, then the records that use them, then the clip and controller built from those, and
 * last the component that plays them.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void DescribeAnimationTypes() {
    // DescribeEngineTypes calls this as well, so the core registration runs more than once and has
    // to bear it. The call here lets the animation types be registered by themselves.
    DescribeCoreTypes();
    // Content spells the values by these strings, so renaming one breaks the files that use it.
    EnumBuilder<AnimatedProperty>("AnimatedProperty")
        .Member("LocalPosition", AnimatedProperty::LocalPosition)
        .Member("LocalEulerAngles", AnimatedProperty::LocalEulerAngles)
        .Member("LocalScale", AnimatedProperty::LocalScale)
        .Member("Active", AnimatedProperty::Active)
        .Member("ComponentValue", AnimatedProperty::ComponentValue)
        .Member("MaterialFloat", AnimatedProperty::MaterialFloat)
        .Member("MaterialColor", AnimatedProperty::MaterialColor);
    EnumBuilder<AnimatorParameterType>("AnimatorParameterType")
        .Member("Float", AnimatorParameterType::Float)
        .Member("Bool", AnimatorParameterType::Bool)
        .Member("Trigger", AnimatorParameterType::Trigger);
    EnumBuilder<ConditionMode>("ConditionMode")
        .Member("If", ConditionMode::If)
        .Member("IfNot", ConditionMode::IfNot)
        .Member("Greater", ConditionMode::Greater)
        .Member("Less", ConditionMode::Less);
    TypeBuilder<Keyframe>("Keyframe");
    TypeBuilder<AnimationCurve>("AnimationCurve");
    TypeBuilder<AnimationEvent>("AnimationEvent");
    TypeBuilder<AnimationClip>("AnimationClip");
    TypeBuilder<AnimatorParameter>("AnimatorParameter");
    TypeBuilder<AnimatorCondition>("AnimatorCondition");
    TypeBuilder<AnimatorState>("AnimatorState");
    TypeBuilder<AnimatorTransition>("AnimatorTransition");
    TypeBuilder<AnimatorController>("AnimatorController");
    TypeBuilder<Animator>("Animator");
}

}  // namespace engine
