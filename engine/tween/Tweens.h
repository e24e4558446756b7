// Tweens: the world's tween engine, a service (world.Get<Tweens>()) that advances every
// running tween in the frame's Tweens phase, on scaled or, per tween, unscaled time.
//
// What it tweens: a float in place, or through a getter and setter; a transform's world
// or local position, rotation and local scale; a UI rectangle's anchored position and
// size; a UI element's colour or alpha;
// punches and shakes of position, rotation, scale and anchored position; jumps;
// look-ats; paths; and sequences of all of these (Tween.h, Sequence.h).
//
// A tween made before a frame's Tweens phase first moves in that phase; one made
// during the phase (by a callback) first moves in the next frame.
//
// Start values are read when a tween starts (after its delay, or when its sequence
// reaches it), so a tween that follows another on the same target starts where that
// one ended. A tween whose target (or link) is destroyed ends quietly at its next
// update: nothing is written and no callback fires.
//
// Running value, vector and colour tweens update in a tight pass over their lanes
// (TweenRecord.h), so a float written in place costs a few nanoseconds a frame; starts,
// delays, loop ends, links and every other kind take the full path, in the same pass
// and the same order (the order the tweens were made).
//
// Records are pooled and never freed while the world lives: once the pool has grown
// to the number of tweens alive at the same time, creating a tween and updating
// allocates nothing (callbacks whose captures do not fit std::function's small buffer
// allocate, as anywhere). Depends on the world (time, random seed of shakes, object
// lookup) and on Transform and RectTransform.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class World;
class Object;
class Transform;
class RectTransform;
class Graphic;

class Tweens {
public:
    explicit Tweens(World& world);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The service of the world current on this thread (std::logic_error when there is none).
    static Tweens& Current();

    // --- values
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    // Writes the float itself, which must outlive the tween: link the tween (SetLink) to
    // the object that holds the float, so it ends when that object is destroyed.
    Tween To(float& value, float end, float duration);

    // --- transforms
    Tween Move(Transform& target, const glm::vec3& end, float duration, bool snapping = false);
    Tween LocalMove(Transform& target, const glm::vec3& end, float duration, bool snapping = false);
    // Euler degrees; in the add modes, the Euler angles to add.
    Tween Rotate(Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    Tween Scale(Transform& target, const glm::vec3& end, float duration);

    // --- UI rectangles
    Tween AnchorPos(RectTransform& target, const glm::vec2& end, float duration, bool snapping = false);
    Tween SizeDelta(RectTransform& target, const glm::vec2& end, float duration, bool snapping = false);

    // --- UI colours
    Tween Tint(Graphic& target, const glm::vec4& end, float duration);
    Tween Fade(Graphic& target, float endAlpha, float duration);

    // --- punches: a decaying oscillation along `punch` that ends where it began.
    // Position punches move the local position; rotation punches add Euler degrees.
    Tween PunchPosition(Transform& target, const glm::vec3& punch, float duration, const PunchOptions& options = {});
    Tween PunchRotation(Transform& target, const glm::vec3& punch, float duration, const PunchOptions& options = {});
    Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, const PunchOptions& options = {});
    Tween PunchAnchorPos(RectTransform& target, const glm::vec2& punch, float duration,
                         const PunchOptions& options = {});

    // --- shakes: random offsets up to `strength` on each axis that end where they began.
    Tween ShakePosition(Transform& target, float duration, const glm::vec3& strength, const ShakeOptions& options = {});
    Tween ShakeRotation(Transform& target, float duration, const glm::vec3& strength, const ShakeOptions& options = {});
    Tween ShakeScale(Transform& target, float duration, const glm::vec3& strength, const ShakeOptions& options = {});
    Tween ShakeAnchorPos(RectTransform& target, float duration, const glm::vec2& strength,
                         const ShakeOptions& options = {});

    // --- jumps: `count` arcs of height `power` on the way to `end` (world, or parent space).
    Tween Jump(Transform& target, const glm::vec3& end, float power, int count, float duration, bool snapping = false);
    Tween LocalJump(Transform& target, const glm::vec3& end, float power, int count, float duration,
                    bool snapping = false);

    // --- turns and paths. A null target logs a warning and makes a tween that ends at
    // its first update, as one whose target was destroyed.
    Tween LookAt(Transform* target, const glm::vec3& worldPoint, float duration,
                 AxisConstraint constraint = AxisConstraint::None, const glm::vec3& up = {0, 1, 0});
    // The path runs from the target's position at the start through `waypoints`.
    Tween Path(Transform* target, std::span<const glm::vec3> waypoints, float duration,
               const PathOptions& options = {});
    Tween LocalPath(Transform* target, std::span<const glm::vec3> waypoints, float duration,
                    const PathOptions& options = {});

    Sequence CreateSequence();

    // --- the whole engine
    void KillAll(bool complete = false);
    // Tweens and sequences alive on their own (nested tweens count with their sequence).
    std::size_t ActiveCount() const;
    // Records the pool holds, in use or free.
    std::size_t PoolSize() const { return _cores.size() * ChunkSize; }
    // Grows the pool ahead of time so that `count` tweens alive at once allocate nothing.
    void Reserve(std::size_t count);

    // Advances every tween by this frame's time; the world's Tweens phase calls it.
    void Update();

private:
    friend class Tween;
    friend class Sequence;
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

    // One tween's two halves.
    struct Slot {
        TweenCore& c;
        TweenRecord& r;
        std::uint32_t index;
    };
    Slot At(std::uint32_t index) const {
        return {_cores[index >> ChunkBits][index & (ChunkSize - 1)],
                _records[index >> ChunkBits][index & (ChunkSize - 1)], index};
    }
    // The live slot a handle names, if any.
    std::optional<Slot> Find(std::uint32_t index, std::uint32_t generation) const;
    Tween HandleOf(const Slot& s) const { return Tween(_serial, s.index, s.r.generation); }
    static Tweens* FromSerial(std::uint32_t serial);

    // --- creation
    Slot NewSlot(MotionKind kind, TweenChannel channel, float duration, const char* what);
    Slot NewTargeted(MotionKind kind, TweenChannel channel, float duration, const Object& target, const char* what);
    Tween Vector(Object& target, TweenChannel channel, const glm::vec3& end, float duration, bool snapping,
                 const char* what);
    Tween Rotation(Transform& target, TweenChannel channel, const glm::vec3& endEuler, float duration, RotateMode mode,
                   const char* what);
    Tween Punch(Object& target, TweenChannel channel, const glm::vec3& punch, float duration,
                const PunchOptions& options, const char* what);
    Tween Shake(Object& target, TweenChannel channel, float duration, const glm::vec3& strength,
                const ShakeOptions& options, bool planar, const char* what);
    Tween JumpTo(Transform& target, TweenChannel channel, const glm::vec3& end, float power, int count, float duration,
                 bool snapping, const char* what);
    Tween PathThrough(Transform* target, TweenChannel channel, std::span<const glm::vec3> waypoints, float duration,
                      const PathOptions& options, const char* what);

    // --- playing
    TweenCore& CoreAt(std::uint32_t index) const { return _cores[index >> ChunkBits][index & (ChunkSize - 1)]; }
    // Time into the current loop of a tween that runs on its own.
    float Position(const Slot& s) const { return s.c.active == NotActive ? 0.0f : _positions[s.c.active]; }
    void SetPosition(const Slot& s, float position) {
        if (s.c.active != NotActive) _positions[s.c.active] = position;
    }
    // Copies what the pass needs into the tween's lane after its core changed.
    void Relane(const Slot& s);
    // Value, vector and colour tweens take the lane once they run on their own: started,
    // waiting for nothing and with no link, with a length and an ease without parameters.
    static bool Lanes(MotionKind kind) {
        return kind == MotionKind::Float || kind == MotionKind::Vector || kind == MotionKind::Color;
    }
    static bool FitsLane(const TweenCore& c) {
        return c.phase == TweenPhase::Alive && Lanes(c.kind) && c.started && !c.delayed && !c.hasLink && !c.nested &&
               c.duration > 0 && !UsesParams(c.EaseKind());
    }
    static bool UsesParams(Ease ease);
    void AdvanceAt(std::size_t active, float scaled, float unscaled);
    // Writes a vector or colour lane's value; false when its target is gone.
    bool WriteLaneTarget(const TweenLane& lane, float eased) const;
    // Eased progress through the current loop at `position` (backwards on a yoyo's odd loops).
    float Progress(const TweenCore& c, std::uint32_t index, float position) const {
        float t = c.duration > 0 ? position * c.perSecond : 1;
        if (PlaysBackwards(c)) t = 1 - t;
        if (c.EaseKind() == Ease::Unset || c.EaseKind() == Ease::OutQuad)
            return t * (2 - t);  // the default, without a call
        return Eased(c, index, t);
    }
    float Eased(const TweenCore& c, std::uint32_t index, float t) const;
    static float Increments(const TweenCore& c) { return c.Loops() == LoopType::Incremental ? float(c.loop) : 0.0f; }
    static void SetValue(const Slot& s, float eased, float increments) {
        if (s.c.reversed) eased = 1 - eased;
        WriteFloat(s, s.c.floatStart + (s.c.floatEnd - s.c.floatStart) * (eased + increments));
    }
    static void WriteFloat(const Slot& s, float v) {
        if (s.r.value)
            *s.r.value = v;
        else
            s.c.setter(v);
    }
    void Advance(const Slot& s, float dt);
    bool Begin(const Slot& s);
    void Step(const Slot& s, float dt);
    void NextLoop(const Slot& s);
    bool Render(const Slot& s, float position);
    void Conclude(const Slot& s);
    void Finish(const Slot& s);
    static bool IsLastLoop(const Slot& s) { return s.r.loops >= 0 && s.c.loop >= s.r.loops - 1; }
    static bool PlaysBackwards(const TweenCore& c) { return c.Loops() == LoopType::Yoyo && (c.loop % 2) == 1; }

    // --- motion
    Object* TargetOf(const Slot& s) const;
    bool TargetsAlive(const Slot& s) const;
    bool CaptureStart(const Slot& s);
    bool Apply(const Slot& s, float eased, float increments);
    bool ApplyMotion(const Slot& s, Object* target, float e, float increments);
    bool MoveTimeline(const Slot& sequence, float to, bool callbacks);
    bool RenderChild(const Slot& sequence, const SequenceItem& item, float from, float to, bool callbacks);
    void Rewind(const Slot& sequence);
    void MakeFrom(const Slot& s, const glm::vec3* value, int dimensions);
    void Nest(const Slot& sequence, float at, const Tween& child, bool join, const char* operation);
    void AddCallback(const Slot& sequence, float at, std::function<void()> callback);
    static void InsertItem(TweenRecord& sequence, SequenceItem item);

    // --- commands and endings
    void Kill(const Slot& s, bool complete);
    void Complete(const Slot& s, bool withCallbacks);
    void Die(const Slot& s);
    void Sweep();
    void Compact();
    void Grow();
    void Recycle(const Slot& s);
    template <class T>
    static void Borrow(std::vector<T>& list, std::vector<std::vector<T>>& spares);
    template <class T>
    static void GiveBack(std::vector<T>& list, std::vector<std::vector<T>>& spares);

    // Holds slot recycling off while engine code runs, so that callbacks may end any
    // tween (their own included) without its slot being reused under the running code.
    class Busy {
    public:
        explicit Busy(Tweens& tweens) : _tweens(tweens) { ++_tweens._busy; }
        ~Busy() {
            if (--_tweens._busy == 0) _tweens.Sweep();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Tweens& _tweens;
    };

    World& _world;
    std::uint32_t _serial;
    int _phaseToken;
    std::vector<std::unique_ptr<TweenCore[]>> _cores;
    std::vector<std::unique_ptr<TweenRecord[]>> _records;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // slots that run on their own, in creation order
    // Beside _active, entry for entry: the hot copy of each one, and its time into the current loop.
    std::vector<TweenLane> _lanes;
    std::vector<float> _positions;
    std::vector<std::uint32_t> _dying;  // ended slots waiting for the pass to finish
    // Lists given back by ended sequences and paths, with their room, for the next ones.
    std::vector<std::vector<SequenceItem>> _spareItems;
    std::vector<std::vector<glm::vec3>> _sparePoints;
    std::vector<std::vector<float>> _spareLengths;
    int _busy = 0;
    bool _compact = false;
};

template <class T>
void Tweens::Borrow(std::vector<T>& list, std::vector<std::vector<T>>& spares) {
    if (list.capacity() > 0 || spares.empty()) return;
    list.swap(spares.back());
    spares.pop_back();
}

template <class T>
void Tweens::GiveBack(std::vector<T>& list, std::vector<std::vector<T>>& spares) {
    list.clear();
    if (list.capacity() == 0) return;
    spares.push_back(std::move(list));
    list = std::vector<T>();
}

}  // namespace engine
