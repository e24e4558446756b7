#include "game/tweens/tween/DOSizeDelta.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace DOPlayer::Tween {

void DOSizeDelta::Describe() {
    Tween::Describe();
    engine::TypeBuilder<DOSizeDelta>("DOSizeDelta").Base<Tween>();
}

engine::Tween DOSizeDelta::GetTween(engine::Component* component) const {
    engine::RectTransform& target = RequireRect(component, "DOSizeDelta");
    const glm::vec2 v = TargetSizeDelta.GetValue(target.sizeDelta);
    engine::Tween resize = EngineFor(component).SizeDelta(target, v, Duration, SnapValues);
    return MadeFrom(resize, From, SetFromSizeDelta, FromSizeDelta);
}

}  // namespace DOPlayer::Tween
