#include "engine/tween/Sequence.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/tween/Tweens.h"

namespace engine {

TweenRecord* Sequence::Building(Tweens** service, const char* operation) const {
    TweenRecord* r = Live(service);
    if (!r) return nullptr;
    if (r->started) throw std::logic_error(fmt::format("{}: the sequence has already started", operation));
    if (r->nested)
        throw std::logic_error(fmt::format("{}: the sequence is nested in another; build it before nesting it", operation));
    return r;
}

void Sequence::Place(const char* operation, float at, const Tween& tween, bool alignWithLast) {
    Tweens* s = nullptr;
    if (TweenRecord* r = Building(&s, operation)) s->Nest(*r, at, tween, alignWithLast, operation);
}

Sequence& Sequence::Append(const Tween& tween) {
    Tweens* s = nullptr;
    if (TweenRecord* r = Building(&s, "Sequence.Append")) s->Nest(*r, r->duration, tween, false, "Sequence.Append");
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
    Tweens* s = nullptr;
    if (TweenRecord* r = Building(&s, "Sequence.AppendCallback")) s->AddCallback(*r, r->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence.InsertCallback: time {} is before the start", seconds));
    Tweens* s = nullptr;
    if (TweenRecord* r = Building(&s, "Sequence.InsertCallback")) s->AddCallback(*r, seconds, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence.AppendInterval: {} is not a length of time", seconds));
    Tweens* s = nullptr;
    if (TweenRecord* r = Building(&s, "Sequence.AppendInterval")) r->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Sequence.PrependInterval: {} is not a length of time", seconds));
    Tweens* s = nullptr;
    if (TweenRecord* r = Building(&s, "Sequence.PrependInterval")) {
        for (SequenceItem& item : r->items) item.start += seconds;
        r->duration += seconds;
        r->motion.sequence.lastTweenStart += seconds;
    }
    return *this;
}

}  // namespace engine
