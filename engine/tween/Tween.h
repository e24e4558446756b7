// Tween and Sequence: handles to the tweens of the engine (see Tweens.h). A handle is
// a small value: a service serial, a slot and a generation. Once its tween has ended
// (completed, killed, or its target destroyed) every command through it is ignored and
// every query reads as ended, however long the handle is kept; a reused slot never
// answers to an old handle.
//
// A tween starts by itself: it waits out its delay and first moves in the next tween
// phase of the world. Settings made right after creation (ease, loops, delay, update,
// callbacks, From) apply before anything moves.
#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class Object;
class Tweens;

class Tween {
public:
    Tween() = default;

    // --- settings (fluent). A nested tween keeps them but its sequence ignores them.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, const EaseParams& params);
    // count: 0 and 1 play once, any negative loops without end.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Seconds before the start; ignored once the tween has started.
    Tween& SetDelay(float seconds);
    // true: run on unscaled time, so a time scale of 0 does not hold it.
    Tween& SetUpdate(bool ignoreTimeScale);
    // Ties the tween's life to an object besides its target: once that object is
    // destroyed the tween ends quietly at its next update, firing nothing.
    Tween& SetLink(const Object& object);
    // Runs once, at the first update after the delay, after the start values were read
    // and before the first value is written. A tween completed before it started never fires it.
    Tween& OnStart(std::function<void()> callback);
    // Runs once, when the last loop ends or the tween is completed (also by Kill(true)).
    Tween& OnComplete(std::function<void()> callback);

    // From-tweens. Without a value the target jumps to the end value at once and the
    // tween plays back to where it was. With a value the target is set to that
    // absolute value at once and the tween plays from it to the end. Both must come
    // before the tween starts (std::logic_error otherwise); a value of the wrong kind
    // for the tween is a std::invalid_argument. Rotations take Euler degrees.
    Tween& From();
    Tween& From(float value);
    Tween& From(const glm::vec2& value);
    Tween& From(const glm::vec3& value);

    // --- commands
    // Ends the tween where it is, firing nothing; with complete it completes first.
    void Kill(bool complete = false);
    // Moves the target to the end state and fires OnComplete, then ends the tween. With
    // finite loops the end state is that of the last loop; an endless tween ends with
    // the loop it is in. A sequence fires the step callbacks (its callbacks and its
    // nested tweens' own) between its position and the end of the current loop only
    // when withCallbacks is true; a single tween ignores the flag.
    void Complete(bool withCallbacks = false);

    // --- queries
    // Waiting out its delay or playing; false once ended, and for the empty handle.
    bool IsActive() const;
    bool IsStarted() const;
    bool IsSequence() const;
    // Placed in a sequence: the sequence drives it, and commands on it are ignored with a warning.
    bool IsNested() const;
    // One loop in seconds (a sequence: its whole timeline); 0 once ended.
    float Duration() const;
    // The drawing colour a path was given; zero for every other tween.
    glm::vec4 PathGizmoColor() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(std::uint32_t service, std::uint32_t index, std::uint32_t generation)
        : _service(service), _index(index), _generation(generation) {}
    // The service of a tween that is still alive, or null.
    Tweens* Owner() const;

    std::uint32_t _service = 0;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
