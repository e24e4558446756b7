// Tweens: the update pass, each tween's delay, start, loops and end within a frame.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Tweens::Update() {
    Busy busy(*this);
    const Time& time = _world.GetTime();
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    // Tweens created by callbacks during the pass wait for the next frame.
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _active[k];
        TweenCore& c = CoreAt(index);
        if (c.phase != TweenPhase::Alive || c.nested) continue;
        const float dt = c.unscaled ? unscaled : scaled;
        const float position = c.position + dt;
        if (IsPlainValue(c) && position < c.duration) {
            // Most of the pass: a value tween inside its loop.
            c.position = position;
            SetValue(c, Progress(c, index, position), Increments(c));
            continue;
        }
        Advance(At(index), dt);
    }
}

void Tweens::Advance(const Slot& s, float dt) {
    if ((s.c.hasTarget || s.c.hasLink) && !TargetsAlive(s)) {
        Die(s);
        return;
    }
    if (s.c.delayed) {
        s.r.delay -= dt;
        if (s.r.delay > 0) return;
        dt = -s.r.delay;
        s.r.delay = 0;
        s.c.delayed = false;
    }
    if (!s.c.started && !Begin(s)) return;
    Step(s, dt);
}

bool Tweens::Begin(const Slot& s) {
    const std::uint32_t generation = s.r.generation;
    s.c.started = true;
    if (!s.c.startCaptured) {
        if (!CaptureStart(s)) {
            Die(s);
            return false;
        }
        s.c.startCaptured = true;
    }
    if (s.r.onStart) s.r.onStart();
    return s.r.generation == generation;
}

void Tweens::Step(const Slot& s, float dt) {
    const float d = s.c.duration;
    float position = s.c.position + dt;
    if (position < d) {
        // The common case: inside the current loop.
        s.c.position = position;
        Render(s, position);
        return;
    }
    if (d <= 0) {
        Finish(s);
        return;
    }
    const std::uint32_t generation = s.r.generation;
    while (position >= d) {
        if (IsLastLoop(s)) {
            Finish(s);
            return;
        }
        if (!Render(s, d)) return;
        position -= d;
        NextLoop(s);
        if (s.r.generation != generation) return;
        // A frame longer than several loops skips the loops it passed over.
        if (position >= 2 * d) {
            auto skip = static_cast<std::int64_t>(position / d) - 1;
            if (s.r.loops >= 0) skip = std::min<std::int64_t>(skip, s.r.loops - 1 - s.c.loop);
            if (skip > 0) {
                s.c.loop += static_cast<std::int32_t>(skip);
                position -= float(skip) * d;
            }
        }
    }
    s.c.position = position;
    Render(s, position);
}

void Tweens::NextLoop(const Slot& s) {
    ++s.c.loop;
    if (s.c.kind == MotionKind::Sequence && s.c.Loops() != LoopType::Yoyo) Rewind(s);
}

float Tweens::Eased(const TweenCore& c, std::uint32_t index, float t) const {
    switch (c.EaseKind()) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return Evaluate(c.EaseKind(), t, At(index).r.easeParams);
        default: return Evaluate(c.EaseKind(), t);
    }
}

bool Tweens::Render(const Slot& s, float position) {
    const float eased = Progress(s.c, s.index, position);
    if (s.c.kind == MotionKind::Sequence) return MoveTimeline(s, eased * s.c.duration, true);
    if (Apply(s, eased, Increments(s.c))) return true;
    Die(s);
    return false;
}

void Tweens::Finish(const Slot& s) {
    s.c.position = s.c.duration;
    if (Render(s, s.c.duration)) Conclude(s);
}

void Tweens::Conclude(const Slot& s) {
    Die(s);
    if (s.r.onComplete) s.r.onComplete();
}

}  // namespace engine
