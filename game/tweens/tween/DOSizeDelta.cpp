/*
 * Builds the engine tween that resizes a UI rectangle, resolving the wanted size against the
 * current one and then applying the optional from-value.
 */
#include "game/tweens/tween/DOSizeDelta.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DOSizeDelta::Describe(engine::TypeBuilder<DOSizeDelta>& type) {
    type.Base<Tween>()
        .Asset()
        .Field("TargetSizeDelta", &DOSizeDelta::TargetSizeDelta)
        .Field("From", &DOSizeDelta::From)
        .Field("SetFromSizeDelta", &DOSizeDelta::SetFromSizeDelta)
        .Field("FromSizeDelta", &DOSizeDelta::FromSizeDelta)
        .Field("SnapValues", &DOSizeDelta::SnapValues);
}

engine::Tween DOSizeDelta::GetTween(engine::Component* component) const {
    engine::RectTransform& target = RequireRect(component, "DOSizeDelta");
    // Read before the tween is made, because a from-tween may move the target off its current
    // size.
    const glm::vec2 v = TargetSizeDelta.GetValue(target.sizeDelta);
    engine::Tween resize = EngineFor(component).SizeDelta(target, v, Duration, SnapValues);
    // FromSizeDelta counts only when both flags are on.
    return MadeFrom(resize, From, SetFromSizeDelta, FromSizeDelta);
}

}  // namespace game
