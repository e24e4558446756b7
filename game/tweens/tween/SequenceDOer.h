// SequenceDOer: an entry of the tween player that plays a sequence of steps with its
// own timing. A step's tween keeps only the motion and duration of its asset: the
// asset's delay, ease, loops and update type do not apply inside the sequence.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/core/TypeRegistry.h"

#include "engine/content/ValidationContext.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "game/tweens/tween/DOer.h"
#include "game/tweens/tween/SequenceTweenData.h"

namespace engine {
class Sequence;
}

namespace game {

class SequenceDOer : public DOer {
public:
    float Delay = 0;
    engine::Ease Ease = engine::Ease::Unset;
    std::int32_t LoopCount = 0;  // handed to the engine unchanged
    engine::LoopType LoopType = engine::LoopType::Restart;
    bool IgnoreTimeScale = false;
    std::vector<SequenceTweenData> Tweens;

    // Throws std::invalid_argument naming the entry and step when a tween step has no
    // Tween asset; nothing of the sequence plays on then.
    engine::Tween GetTween() const override;

private:
    void AddStep(engine::Sequence& sequence, const SequenceTweenData& step, std::size_t number) const;

public:
    static void Describe(engine::TypeBuilder<SequenceDOer>& type) {
        type.Base<DOer>()
            .Record()
            .Field("Delay", &SequenceDOer::Delay)
            .Field("Ease", &SequenceDOer::Ease)
            .Field("LoopCount", &SequenceDOer::LoopCount)
            .Field("LoopType", &SequenceDOer::LoopType)
            .Field("IgnoreTimeScale", &SequenceDOer::IgnoreTimeScale)
            .Field("Tweens", &SequenceDOer::Tweens)
            .Validate([](const SequenceDOer& entry, engine::ValidationContext& v) {
                v.RequireSeconds("Delay", entry.Delay);
            });
    }
};

}  // namespace game
