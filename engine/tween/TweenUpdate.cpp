// Tweens: the update pass, each tween's delay, start, loops and end within a frame.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

// A lane's eased progress at `position`: the same arithmetic as the full path
// (Progress, then Apply or SetValue), so both write the same bits. Inlined into the
// tight loop, where a call would cost as much as the arithmetic.
[[gnu::always_inline]] inline float LaneEased(const TweenLane& lane, float position) {
    float t = position * lane.perSecond;
    if (lane.backwards) t = 1 - t;
    const auto ease = static_cast<Ease>(lane.ease);
    float eased = ease == Ease::Unset || ease == Ease::OutQuad ? t * (2 - t) : Evaluate(ease, t);
    if (lane.reversed) eased = 1 - eased;
    return eased;
}

[[gnu::always_inline]] inline float LaneValue(const TweenLane& lane, float eased) {
    return lane.start + (lane.end - lane.start) * (eased + lane.increments);
}

// Floats written in place, from `k` on while they stay inside their loops: the bulk of
// a large pass, with nothing called that could move the lanes under it. Returns where it stopped.
std::size_t WriteValues(const TweenLane* lanes, float* positions, std::size_t k, std::size_t count, float scaled,
                        float unscaled) {
    for (; k < count; ++k) {
        const TweenLane& lane = lanes[k];
        if (lane.store != LaneStore::Value) break;
        const float position = positions[k] + (lane.unscaled ? unscaled : scaled);
        if (!(position < lane.duration)) break;
        positions[k] = position;
        *static_cast<float*>(lane.target) = LaneValue(lane, LaneEased(lane, position));
    }
    return k;
}

}  // namespace

void Tweens::Update() {
    Busy busy(*this);
    const Time& time = _world.GetTime();
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    // Tweens created by callbacks during the pass wait for the next frame.
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        k = WriteValues(_lanes.data(), _positions.data(), k, count, scaled, unscaled);
        if (k == count) break;
        // The rest of the lane: setters, vectors and colours inside their loops.
        const TweenLane& lane = _lanes[k];
        const float position = _positions[k] + (lane.unscaled ? unscaled : scaled);
        if (lane.store == LaneStore::None || lane.store == LaneStore::Value || !(position < lane.duration)) {
            AdvanceAt(k, scaled, unscaled);
            continue;
        }
        const float eased = LaneEased(lane, position);
        if (lane.store == LaneStore::Setter) {
            _positions[k] = position;
            // The setter may make tweens, which moves the lanes: nothing reads `lane` after it.
            static_cast<TweenCore*>(lane.target)->setter(LaneValue(lane, eased));
        } else if (WriteLaneTarget(lane, eased)) {
            _positions[k] = position;
        } else {
            AdvanceAt(k, scaled, unscaled);  // the target is gone: the full path ends the tween
        }
    }
}

// The full path: delays, starts, loop ends, links, targets and every other kind.
void Tweens::AdvanceAt(std::size_t active, float scaled, float unscaled) {
    const Slot s = At(_active[active]);
    if (s.c.phase != TweenPhase::Alive || s.c.nested) return;
    const std::uint32_t generation = s.r.generation;
    Advance(s, s.c.unscaled ? unscaled : scaled);
    if (Lanes(s.c.kind) && s.r.generation == generation) Relane(s);
}

void Tweens::Relane(const Slot& s) {
    if (s.c.active == NotActive) return;
    TweenLane& lane = _lanes[s.c.active];
    lane = TweenLane{};
    lane.unscaled = s.c.unscaled;
    if (!FitsLane(s.c)) return;
    lane.perSecond = s.c.perSecond;
    lane.duration = s.c.duration;
    lane.start = s.c.floatStart;
    lane.end = s.c.floatEnd;
    lane.increments = Increments(s.c);
    lane.ease = s.c.ease;
    lane.backwards = PlaysBackwards(s.c);
    lane.reversed = s.c.reversed;
    lane.channel = s.c.channel;
    lane.snapping = s.c.snapping;
    if (s.c.kind != MotionKind::Float) {
        lane.store = s.c.kind == MotionKind::Vector ? LaneStore::Vector : LaneStore::Color;
        lane.target = &s.r;
    } else if (s.r.value) {
        lane.store = LaneStore::Value;
        lane.target = s.r.value;
    } else {
        lane.store = LaneStore::Setter;
        lane.target = &s.c;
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
    float position = Position(s) + dt;
    if (position < d) {
        // The common case: inside the current loop.
        SetPosition(s, position);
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
    SetPosition(s, position);
    Render(s, position);
}

void Tweens::NextLoop(const Slot& s) {
    ++s.c.loop;
    if (s.c.kind == MotionKind::Sequence && s.c.Loops() != LoopType::Yoyo) Rewind(s);
}

bool Tweens::UsesParams(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return true;
        default:
            return false;
    }
}

float Tweens::Eased(const TweenCore& c, std::uint32_t index, float t) const {
    if (UsesParams(c.EaseKind())) return Evaluate(c.EaseKind(), t, At(index).r.easeParams);
    return Evaluate(c.EaseKind(), t);
}

bool Tweens::Render(const Slot& s, float position) {
    const float eased = Progress(s.c, s.index, position);
    if (s.c.kind == MotionKind::Sequence) return MoveTimeline(s, eased * s.c.duration, true);
    if (Apply(s, eased, Increments(s.c))) return true;
    Die(s);
    return false;
}

void Tweens::Finish(const Slot& s) {
    SetPosition(s, s.c.duration);
    if (Render(s, s.c.duration)) Conclude(s);
}

void Tweens::Conclude(const Slot& s) {
    Die(s);
    if (s.r.onComplete) s.r.onComplete();
}

}  // namespace engine
