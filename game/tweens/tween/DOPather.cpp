/*
 * Builds a tween that takes a transform along the Path waypoints, in local or world space as
 * IsLocal says, and checks the waypoint count when the content is validated.
 */
#include "game/tweens/tween/DOPather.h"

#include <fmt/format.h>

#include "engine/content/ValidationContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

namespace game {

void DOPather::Describe(engine::TypeBuilder<DOPather>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("Path", &DOPather::Path)
        .Field("PathType", &DOPather::PathType)
        .Field("PathMode", &DOPather::PathMode)
        .Field("Resolution", &DOPather::Resolution)
        .Field("PathColor", &DOPather::PathColor)
        .Field("IsLocal", &DOPather::IsLocal)
        .Validate([](const DOPather& pather, engine::ValidationContext& v) {
            // Other path types are not checked. For a cubic Bezier, 6 waypoints are two whole
            // segments and pass, while 7 leave one over and are reported; an empty path passes
            // too, since 0 % 3 is 0.
            if (pather.PathType == engine::PathType::CubicBezier && pather.Path.size() % 3 != 0)
                v.Error("Path",
                        fmt::format("a cubic Bezier path takes its waypoints in threes (control, control, end); "
                                    "it has {}",
                                    pather.Path.size()));
        });
}

engine::Tween DOPather::GetTween(engine::Component* component) const {
    // Null for a component of another type; the path calls below receive it as it is.
    auto* target = dynamic_cast<engine::Transform*>(component);
    const engine::PathOptions options{PathType, PathMode, Resolution, PathColor};
    engine::Tweens& tweens = EngineFor(component);
    return IsLocal ? tweens.LocalPath(target, Path, Duration, options) : tweens.Path(target, Path, Duration, options);
}

}  // namespace game
