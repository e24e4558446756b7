// DOSizeDelta: changes a UI rectangle's size delta to a vector.
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/SelectiveVector2.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class DOSizeDelta : public Tween {
public:
    SelectiveVector2 TargetSizeDelta;
    bool From = false;
    bool SetFromSizeDelta = false;
    glm::vec2 FromSizeDelta{0};
    bool SnapValues = false;

    engine::Tween GetTween(engine::Component* component) const override;
    TargetKind Needs() const override { return TargetKind::RectTransform; }
    static void Describe(engine::TypeBuilder<DOSizeDelta>& type);
};

}  // namespace game
