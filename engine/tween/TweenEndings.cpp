// Tweens: killing and completing, and giving an ended tween's slot back to the pool.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Tweens::Kill(const Slot& s, bool complete) {
    if (complete)
        Complete(s, false);
    else
        Die(s);
}

void Tweens::Complete(const Slot& s, bool withCallbacks) {
    const std::uint32_t generation = s.r.generation;
    if (!TargetsAlive(s)) {
        Die(s);
        return;
    }
    s.r.delay = 0;
    s.c.delayed = false;
    if (!s.c.started) {
        // Completed before it began: the start values are read, but OnStart never fires.
        s.c.started = true;
        if (!s.c.startCaptured) {
            if (!CaptureStart(s)) {
                Die(s);
                return;
            }
            s.c.startCaptured = true;
        }
    }
    if (s.c.kind == MotionKind::Sequence) {
        // The rest of this loop, with or without its step callbacks; the loops after it are skipped.
        if (!MoveTimeline(s, PlaysBackwards(s.c) ? 0 : s.c.duration, withCallbacks)) return;
        if (s.r.loops >= 0 && !IsLastLoop(s)) {
            s.c.loop = s.r.loops - 1;
            if (!MoveTimeline(s, PlaysBackwards(s.c) ? 0 : s.c.duration, false)) return;
        }
    } else {
        if (s.r.loops >= 0) s.c.loop = s.r.loops - 1;
        if (!Apply(s, PlaysBackwards(s.c) ? 0.0f : 1.0f, Increments(s.c))) {
            Die(s);
            return;
        }
    }
    if (s.r.generation != generation) return;
    SetPosition(s, s.c.duration);
    Conclude(s);
}

void Tweens::Die(const Slot& s) {
    if (s.c.phase != TweenPhase::Alive) return;
    s.c.phase = TweenPhase::Dead;
    if (s.c.active != NotActive) _lanes[s.c.active].store = LaneStore::None;
    if (++s.r.generation == 0) s.r.generation = 1;
    _dying.push_back(s.index);
    _compact = true;
    for (const SequenceItem& item : s.r.items)
        if (item.childGeneration != 0) {
            const Slot c = At(item.child);
            if (c.r.generation == item.childGeneration) Die(c);
        }
    if (_busy == 0) Sweep();
}

void Tweens::Compact() {
    _compact = false;
    // Keeps the order they were made in; the lanes and times move with their tweens.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < _active.size(); ++k) {
        TweenCore& c = CoreAt(_active[k]);
        if (c.phase != TweenPhase::Alive || c.nested) {
            if (c.active == k) c.active = NotActive;
            continue;
        }
        c.active = static_cast<std::uint32_t>(kept);
        _active[kept] = _active[k];
        _lanes[kept] = _lanes[k];
        _positions[kept] = _positions[k];
        ++kept;
    }
    _active.resize(kept);
    _lanes.resize(kept);
    _positions.resize(kept);
}

void Tweens::Sweep() {
    ++_busy;  // destroying a callback may run code that ends more tweens
    for (;;) {
        if (_compact) Compact();
        if (_dying.empty()) break;
        const Slot& s = At(_dying.back());
        _dying.pop_back();
        Recycle(s);
    }
    --_busy;
}

void Tweens::Recycle(const Slot& s) {
    TweenRecord& r = s.r;
    s.c.setter = nullptr;
    r.getter = nullptr;
    r.onStart = nullptr;
    r.onComplete = nullptr;
    GiveBack(r.items, _spareItems);
    GiveBack(r.points, _sparePoints);
    GiveBack(r.lengths, _spareLengths);
    s.c = TweenCore();  // the setter is empty, so this frees nothing
    r.loops = 1;
    r.delay = 0;
    r.target = r.link = ObjectId{};
    r.value = nullptr;
    r.easeParams = {};
    r.motion = Motion();
    _free.push_back(s.index);
}

}  // namespace engine
