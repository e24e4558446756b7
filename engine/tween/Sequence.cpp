/*
 * Builds a sequence's timeline through the Tweens service, which holds its state. Each step asks
 * Building for the service first; an ended sequence yields null, the step does nothing, and the
 * handle is still returned for chaining. Steps depend on call order, since they read the duration
 * and last start left by earlier ones.
 */
#include "engine/tween/Sequence.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/tween/Tweens.h"

namespace engine {

Tweens* Sequence::Building(const char* operation) const {
    Tweens* t = Owner();
    if (!t) return nullptr;
    const TweenCore& c = t->At(_index).c;
    // Reached only while the sequence is alive: building an ended one is ignored, but building a
    // started or nested one throws.
    if (c.started) throw std::logic_error(fmt::format("{}: the sequence has already started", operation));
    if (c.nested)
        throw std::logic_error(
            fmt::format("{}: the sequence is nested in another; build it before nesting it", operation));
    return t;
}

void Sequence::Place(const char* operation, float at, const Tween& tween, bool alignWithLast) {
    if (Tweens* t = Building(operation)) t->Nest(t->At(_index), at, tween, alignWithLast, operation);
}

Sequence& Sequence::Append(const Tween& tween) {
    if (Tweens* t = Building("Sequence.Append")) {
        auto s = t->At(_index);
        // The duration so far is the append point: after a 2 second tween and a 0.5 second wait,
        // the next tween goes at 2.5.
        t->Nest(s, s.c.duration, tween, false, "Sequence.Append");
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Place("Sequence.Join", 0, tween, true);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    Place("Sequence.Insert", seconds, tween, false);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Tweens* t = Building("Sequence.AppendCallback")) {
        auto s = t->At(_index);
        t->AddCallback(s, s.c.duration, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence.InsertCallback: time {} is before the start", seconds));
    if (Tweens* t = Building("Sequence.InsertCallback")) t->AddCallback(t->At(_index), seconds, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence.AppendInterval: {} is not a length of time", seconds));
    if (Tweens* t = Building("Sequence.AppendInterval")) {
        TweenCore& c = t->At(_index).c;
        // A wait stores no item; it only lengthens the timeline, so the next Append lands later.
        c.SetDuration(c.duration + seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence.PrependInterval: {} is not a length of time", seconds));
    if (Tweens* t = Building("Sequence.PrependInterval")) {
        auto s = t->At(_index);
        for (SequenceItem& item : s.r.items) item.start += seconds;
        s.c.SetDuration(s.c.duration + seconds);
        // Must move with the items, or a following Join would start too early: prepending 1 second
        // turns starts 0 and 2 into 1 and 3, and the last start from 2 into 3.
        s.r.motion.sequence.lastTweenStart += seconds;
    }
    return *this;
}

}  // namespace engine
