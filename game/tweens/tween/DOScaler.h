// DOScaler: scales a transform's local scale to a vector, or punches or shakes it.
#pragma once
#include <glm/glm.hpp>

#include "game/tweens/general/SelectiveVector3.h"
#include "game/tweens/tween/DOType.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class DOScaler : public Tween {
public:
    SelectiveVector3 TargetScale;
    DOType Type = DOType::Default;
    int Vibrato = 10;
    int Elasticity = 1;
    float Randomness = 90.0f;
    bool Fadeout = true;
    bool From = false;
    bool SetFromScale = false;
    glm::vec3 FromScale{0};

    engine::Tween GetTween(engine::Component* component) const override;
    TargetKind Needs() const override { return TargetKind::Transform; }
    static void Describe(engine::TypeBuilder<DOScaler>& type);
};

}  // namespace game
