// SequenceTweenData: one step of a sequence entry of the tween player. Which fields
// count depends on the step's kind (see TweenType).
#pragma once
#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tweens/tween/Tween.h"
#include "game/tweens/tween/TweenType.h"

namespace DOPlayer::Tween {

struct SequenceTweenData {
    ::DOPlayer::Tween::TweenType TweenType = ::DOPlayer::Tween::TweenType::Append;
    engine::Ref<engine::Component> Target;                  // Append, Join, Insert
    std::shared_ptr<const ::DOPlayer::Tween::Tween> Tween;  // Append, Join, Insert
    float InsertTime = 0;                                   // Insert, InsertCallback: seconds from the start
    float IntervalTime = 0;                                 // AppendInverval, PrependInterval: seconds
    engine::CallbackList Callback;                          // AppendCallback, InsertCallback
};

}  // namespace DOPlayer::Tween
