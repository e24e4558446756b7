// Tweens: a sequence's timeline, which drives its nested tweens and callbacks.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {

// Moves a sequence from its stored position to `to`, running the items in timeline order when
// going forward and in reverse when going back. RenderChild turns the move into each nested
// tween's progress, and calls back into MoveTimeline for a nested sequence. Nest and AddCallback
// build the sorted item list through InsertItem. A user callback may end the sequence, which
// changes its generation; false then tells the caller to stop using the slot.
bool Tweens::MoveTimeline(const Slot& s, float to, bool callbacks) {
    const std::uint32_t generation = s.r.generation;
    SequenceMotion& timeline = s.r.motion.sequence;
    const float from = timeline.timeline;
    if (to == from) return true;
    timeline.timeline = to;
    const bool forward = to > from;
    const std::size_t n = s.r.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const SequenceItem& item = s.r.items[forward ? k : n - 1 - k];
        if (item.childGeneration != 0) {
            if (!RenderChild(s, item, from, to, callbacks)) return false;
            continue;
        }
        // The position being left is excluded and the one reached is included, so adjoining moves
        // fire a callback once: at time 1, the move 0.5 to 1 fires it and 1 to 1.5 does not.
        const bool crossed =
            forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
        if (!callbacks || !crossed || !item.callback) continue;
        // A callback that completes the sequence goes on from here, not from `to`.
        timeline.timeline = item.start;
        item.callback();
        if (s.r.generation != generation) return false;
        timeline.timeline = to;
    }
    return true;
}

// False means the sequence itself has ended. A child that is stale or lost its target returns
// true, so the remaining items still run.
bool Tweens::RenderChild(const Slot& s, const SequenceItem& item, float from, float to, bool callbacks) {
    const Slot c = At(item.child);
    if (c.r.generation != item.childGeneration || c.c.inert) return true;
    // Until the timeline reaches a tween its target is left alone (after a rewind too).
    if (to < item.start && from < item.start) return true;
    const std::uint32_t generation = s.r.generation;
    const auto progress = [&](float x) {
        if (x == TimelineBeforeStart) return -1.0f;
        // For a tween at 2 lasting 4, time 3 gives 0.25 and time 10 gives 1. The -1 above differs
        // from any real progress, so the first render is not skipped as unchanged.
        if (item.duration > 0) return std::clamp((x - item.start) / item.duration, 0.0f, 1.0f);
        return x >= item.start ? 1.0f : 0.0f;
    };
    float before = progress(from);
    const float now = progress(to);
    if (!c.c.started) {
        c.c.started = true;
        before = -1;
        if (!c.c.startCaptured) {
            if (!CaptureStart(c)) {
                c.c.inert = true;
                return true;
            }
            c.c.startCaptured = true;
        }
        if (callbacks && c.r.onStart) {
            c.r.onStart();
            if (s.r.generation != generation) return false;
        }
    }
    // Beyond its end a tween stays at 1 and is not written again, which leaves the target free for
    // later tweens.
    if (now == before) return true;
    if (c.c.kind == MotionKind::Sequence) {
        // Progress becomes the child's own seconds again: 0.25 of 4 is 1.
        if (!MoveTimeline(c, now * item.duration, callbacks)) return s.r.generation == generation;
    } else if (!Apply(c, now, 0)) {
        c.c.inert = true;
        return true;
    }
    if (callbacks && now >= 1 && before < 1 && c.r.onComplete) c.r.onComplete();
    return s.r.generation == generation;
}

void Tweens::Rewind(const Slot& s) {
    // Back to the start in reverse order, so the earliest tween on a target sets it last.
    MoveTimeline(s, 0, false);
    // From 0, an item at 0 would not count as crossed on replay; from -infinity it does.
    s.r.motion.sequence.timeline = TimelineBeforeStart;
}

void Tweens::InsertItem(TweenRecord& s, SequenceItem item) {
    // Kept in timeline order; items at the same place stay in the order they came.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](float start, const SequenceItem& i) { return start < i.start; });
    // With starts 0, 1, 1, 3, a new item at 1 goes in just before the 3.
    s.items.insert(at, std::move(item));
}

void Tweens::Nest(const Slot& s, float at, const Tween& child, bool join, const char* operation) {
    Tweens* owner = child.Owner();
    if (!owner) throw std::invalid_argument(fmt::format("{}: the tween has ended or was never made", operation));
    if (owner != this) throw std::invalid_argument(fmt::format("{}: the tween belongs to another world", operation));
    const Slot c = At(child._index);
    if (c.index == s.index) throw std::invalid_argument(fmt::format("{}: a sequence cannot hold itself", operation));
    if (c.c.nested) throw std::invalid_argument(fmt::format("{}: the tween is in a sequence already", operation));
    if (c.c.started) throw std::logic_error(fmt::format("{}: the tween has already started", operation));
    if (join) at = s.r.motion.sequence.lastTweenStart;
    // Written as a negation so that NaN is refused too. The checks all come before the first
    // change, so a throw leaves both tweens as they were.
    if (!(at >= 0)) throw std::invalid_argument(fmt::format("{}: time {} is before the start", operation, at));
    c.c.nested = true;
    _compact = true;
    InsertItem(s.r, {at, c.c.duration, c.index, c.r.generation, {}});
    // The timeline reaches to its latest end: a tween at 2 lasting 4 makes it at least 6.
    s.c.SetDuration(std::max(s.c.duration, at + c.c.duration));
    s.r.motion.sequence.lastTweenStart = at;
}

// Generation 0 marks the item as a callback. lastTweenStart is left alone, so a following Join
// still lines up with the last tween.
void Tweens::AddCallback(const Slot& s, float at, std::function<void()> callback) {
    InsertItem(s.r, {at, 0, 0, 0, std::move(callback)});
    s.c.SetDuration(std::max(s.c.duration, at));
}

}  // namespace engine
