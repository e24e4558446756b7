// TweenDOer: an entry of the tween player that plays one tween asset on one target,
// with the asset's own timing (delay, ease, loops, update type).
#pragma once
#include <memory>
#include "engine/core/TypeRegistry.h"

#include "engine/content/AssetRef.h"  // reads the Tween asset field
#include "engine/content/ValidationContext.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tweens/tween/DOer.h"
#include "game/tweens/tween/Tween.h"

namespace game {

class TweenDOer : public DOer {
public:
    engine::Ref<engine::Component> Target;  // a transform, or a UI rect for the UI assets
    std::shared_ptr<const game::Tween> Tween;

    // Throws std::invalid_argument naming the entry when it has no Tween asset.
    engine::Tween GetTween() const override;

    static void Describe(engine::TypeBuilder<TweenDOer>& type) {
        type.Base<DOer>()
            .Record()
            .Field("Target", &TweenDOer::Target)
            .Field("Tween", &TweenDOer::Tween)
            .Validate([](const TweenDOer& entry, engine::ValidationContext& v) {
                // What playing the entry (GetTween) refuses.
                if (!entry.Tween)
                    v.Error("Tween", "names no Tween asset, which playing the entry needs");
                else
                    entry.Tween->CheckTarget(v, "Target", entry.Target);
            });
    }
};

}  // namespace game
