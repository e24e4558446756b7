/*
 * Registers the tween enums with the type registry, pairing each enumerator with its text name.
 * The eases take theirs from EaseName, while the other enums spell them out here.
 */
#include "engine/tween/TweenTypes.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

void DescribeTweenTypes() {
    EnumBuilder<Ease> ease("Ease");
    // Runs from 0 to EaseKindCount - 1, so it relies on the ease values being consecutive from
    // zero; an ease numbered at or past the count would get no name.
    for (int i = 0; i < EaseKindCount; ++i) {
        Ease kind = static_cast<Ease>(i);
        ease.Member(std::string(EaseName(kind)), kind);
    }
    // The text is independent of the enumerator: renaming one in C++ leaves its registered name as
    // it was.
    EnumBuilder<LoopType>("LoopType")
        .Member("Restart", LoopType::Restart)
        .Member("Yoyo", LoopType::Yoyo)
        .Member("Incremental", LoopType::Incremental);
    EnumBuilder<RotateMode>("RotateMode")
        .Member("Fast", RotateMode::Fast)
        .Member("FastBeyond360", RotateMode::FastBeyond360)
        .Member("WorldAxisAdd", RotateMode::WorldAxisAdd)
        .Member("LocalAxisAdd", RotateMode::LocalAxisAdd);
    EnumBuilder<AxisConstraint>("AxisConstraint")
        .Member("None", AxisConstraint::None)
        .Member("X", AxisConstraint::X)
        .Member("Y", AxisConstraint::Y)
        .Member("Z", AxisConstraint::Z)
        .Member("W", AxisConstraint::W);
    EnumBuilder<PathType>("PathType")
        .Member("Linear", PathType::Linear)
        .Member("CatmullRom", PathType::CatmullRom)
        .Member("CubicBezier", PathType::CubicBezier);
    EnumBuilder<PathMode>("PathMode")
        .Member("Ignore", PathMode::Ignore)
        .Member("Full3D", PathMode::Full3D)
        .Member("TopDown2D", PathMode::TopDown2D)
        .Member("Sidescroller2D", PathMode::Sidescroller2D);
}

}  // namespace engine
