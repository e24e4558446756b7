// TweenDOer: an entry of the tween player that plays one tween asset on one target,
// with the asset's own timing (delay, ease, loops, update type).
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tweens/tween/DOer.h"
#include "game/tweens/tween/Tween.h"

namespace DOPlayer::Tween {

class TweenDOer : public DOer {
public:
    engine::Ref<engine::Component> Target;  // a transform, or a UI rect for the UI assets
    std::shared_ptr<const ::DOPlayer::Tween::Tween> Tween;

    // Throws std::invalid_argument naming the entry when it has no Tween asset.
    engine::Tween GetTween() const override;
};

}  // namespace DOPlayer::Tween
