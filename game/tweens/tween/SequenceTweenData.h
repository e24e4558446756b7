// SequenceTweenData: one step of a sequence entry of the tween player. Which fields
// count depends on the step's kind (see TweenType).
#pragma once
#include <memory>
#include "engine/core/TypeRegistry.h"

#include "engine/content/AssetRef.h"  // reads the Tween asset field
#include "engine/content/ValidationContext.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tweens/tween/Tween.h"
#include "game/tweens/tween/TweenType.h"

namespace game {

struct SequenceTweenData {
    game::TweenType TweenType = game::TweenType::Append;
    engine::Ref<engine::Component> Target;     // Append, Join, Insert
    std::shared_ptr<const game::Tween> Tween;  // Append, Join, Insert
    float InsertTime = 0;                      // Insert, InsertCallback: seconds from the start
    float IntervalTime = 0;                    // AppendInverval, PrependInterval: seconds
    engine::CallbackList Callback;             // AppendCallback, InsertCallback

    static void Describe(engine::TypeBuilder<SequenceTweenData>& type) {
        type.Record()
            .Field("TweenType", &SequenceTweenData::TweenType)
            .Field("Target", &SequenceTweenData::Target)
            .Field("Tween", &SequenceTweenData::Tween)
            .Field("InsertTime", &SequenceTweenData::InsertTime)
            .Field("IntervalTime", &SequenceTweenData::IntervalTime)
            .Field("Callback", &SequenceTweenData::Callback)
            .Validate([](const SequenceTweenData& step, engine::ValidationContext& v) {
                v.RequireSeconds("InsertTime", step.InsertTime);
                v.RequireSeconds("IntervalTime", step.IntervalTime);
                // What placing a tween step in the sequence (SequenceDOer::AddStep) refuses.
                const bool tweens = step.TweenType == TweenType::Append || step.TweenType == TweenType::Join ||
                                    step.TweenType == TweenType::Insert;
                if (tweens && !step.Tween)
                    v.Error("Tween", "names no Tween asset, which this kind of step plays");
                else if (tweens)
                    step.Tween->CheckTarget(v, "Target", step.Target);
            });
    }
};

}  // namespace game
