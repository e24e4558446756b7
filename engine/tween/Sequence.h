// Sequence: a tween that plays a timeline of other tweens, callbacks and waits.
#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, callbacks and waits, built before it starts (building a
// sequence that has started is a std::logic_error). Nested tweens keep only their
// motion and duration: their own delay, loops, ease and update type do not apply
// inside; each plays linearly over its place, and the sequence's own ease, loops,
// delay and update type shape the whole. An incremental sequence loops like Restart.
// A nested tween whose target is destroyed is skipped; the sequence goes on.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the tween placed last by Append, Join or Insert (0 if none).
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
    // A wait at the end.
    Sequence& AppendInterval(float seconds);
    // A wait at the beginning: everything placed so far moves later by `seconds`.
    Sequence& PrependInterval(float seconds);

private:
    friend class Tweens;
    Sequence(std::uint32_t service, std::uint32_t index, std::uint32_t generation)
        : Tween(service, index, generation) {}
    // The service of a sequence that may still be built; null once it has ended.
    Tweens* Building(const char* operation) const;
    void Place(const char* operation, float at, const Tween& tween, bool alignWithLast);
};

}  // namespace engine
