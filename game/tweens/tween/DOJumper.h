// DOJumper: jumps a transform to a point (world or local) in a number of arcs.
#pragma once
#include "game/tweens/general/SelectiveVector3.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class DOJumper : public Tween {
public:
    SelectiveVector3 EndPosition;
    float JumpPower = 0;
    int JumpCount = 0;
    bool SnapValues = false;
    bool IsLocal = false;

    engine::Tween GetTween(engine::Component* component) const override;
    TargetKind Needs() const override { return TargetKind::Transform; }
    static void Describe(engine::TypeBuilder<DOJumper>& type);
};

}  // namespace game
