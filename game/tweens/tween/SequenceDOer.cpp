/*
 * Builds one engine sequence from an entry's list of steps. The steps are added in list order,
 * then the entry's own timing and callbacks are applied to the sequence as a whole. A failure on
 * the way kills what was built and passes the exception on to the caller.
 */
#include "game/tweens/tween/SequenceDOer.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace game {
namespace {

// Names a step for the error message; only the three kinds that play a tween ask for it.
const char* StepName(TweenType type) {
    switch (type) {
        case TweenType::Append:
            return "Append";
        case TweenType::Join:
            return "Join";
        case TweenType::Insert:
            return "Insert";
        default:
            return "step";
    }
}

}  // namespace

engine::Tween SequenceDOer::GetTween() const {
    engine::Sequence sequence = engine::Tweens::Current().CreateSequence();
    try {
        for (std::size_t i = 0; i < Tweens.size(); ++i) AddStep(sequence, Tweens[i], i);
        Finish(sequence, Ease, LoopCount, LoopType, Delay, IgnoreTimeScale);
    } catch (...) {
        // Covers a throw from Finish as well as one from a step.
        sequence.Kill();  // with the steps built so far: half a sequence must not play
        throw;
    }
    return sequence;
}

void SequenceDOer::AddStep(engine::Sequence& sequence, const SequenceTweenData& step, std::size_t number) const {
    // A step's tween that cannot be placed must not play on by itself.
    const auto place = [&](auto&& add) {
        // Checked before anything is built, so there is no tween to kill here. The number counts
        // from 0: the first step is reported as step 0.
        if (!step.Tween)
            throw std::invalid_argument(fmt::format("SequenceDOer '{}': step {} ({}) has no Tween asset", Name, number,
                                                    StepName(step.TweenType)));
        engine::Tween tween = step.Tween->GetTween(step.Target.Get());
        try {
            add(tween);
        } catch (...) {
            // The sequence has not taken this tween, so killing the sequence in GetTween would not
            // reach it.
            tween.Kill();
            throw;
        }
    };
    switch (step.TweenType) {
        case TweenType::Append:
            place([&](const engine::Tween& t) { sequence.Append(t); });
            break;
        case TweenType::Join:
            place([&](const engine::Tween& t) { sequence.Join(t); });
            break;
        case TweenType::Insert:
            // InsertTime 0.5 places the tween half a second from the sequence's start, whatever
            // steps came before.
            place([&](const engine::Tween& t) { sequence.Insert(step.InsertTime, t); });
            break;
        case TweenType::AppendCallback:
            sequence.AppendCallback(Invoker(step.Callback));
            break;
        case TweenType::InsertCallback:
            sequence.InsertCallback(step.InsertTime, Invoker(step.Callback));
            break;
        case TweenType::AppendInverval:
            sequence.AppendInterval(step.IntervalTime);
            break;
        case TweenType::PrependInterval:
            sequence.PrependInterval(step.IntervalTime);
            break;
        default:
            break;  // an unknown kind of step is skipped
    }
}

}  // namespace game
