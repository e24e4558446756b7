// Tweens: the world's tween engine, a service (world.Get<Tweens>()) that advances every
// running tween in the frame's Tweens phase, on scaled or, per tween, unscaled time.
//
// What it tweens: a float through a getter and setter; a transform's world or local
// position, rotation and local scale; a UI rectangle's anchored position and size;
// punches and shakes of position, rotation, scale and anchored position; jumps;
// look-ats; paths; and sequences of all of these (Tween.h).
//
// Start values are read when a tween starts (after its delay, or when its sequence
// reaches it), so a tween that follows another on the same target starts where that
// one ended. A tween whose target (or link) is destroyed ends quietly at its next
// update: nothing is written and no callback fires.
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

    // --- transforms
    Tween Move(Transform& target, const glm::vec3& end, float duration, bool snapping = false);
    Tween LocalMove(Transform& target, const glm::vec3& end, float duration, bool snapping = false);
    // Euler degrees; in the add modes, the Euler angles to add.
    Tween Rotate(Transform& target, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& target, const glm::vec3& endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
    Tween Scale(Transform& target, const glm::vec3& end, float duration);

    // --- UI rectangles
    Tween AnchorPos(RectTransform& target, const glm::vec2& end, float duration, bool snapping = false);
    Tween SizeDelta(RectTransform& target, const glm::vec2& end, float duration, bool snapping = false);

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
    Tween Path(Transform* target, std::span<const glm::vec3> waypoints, float duration, const PathOptions& options = {});
    Tween LocalPath(Transform* target, std::span<const glm::vec3> waypoints, float duration,
                    const PathOptions& options = {});

    Sequence CreateSequence();

    // --- the whole engine
    void KillAll(bool complete = false);
    // Tweens and sequences alive on their own (nested tweens count with their sequence).
    std::size_t ActiveCount() const;
    // Records the pool holds, in use or free.
    std::size_t PoolSize() const { return _chunks.size() * ChunkSize; }
    // Grows the pool ahead of time so that `count` tweens alive at once allocate nothing.
    void Reserve(std::size_t count);

    // Advances every tween by this frame's time; the world's Tweens phase calls it.
    void Update();

private:
    friend class Tween;
    friend class Sequence;
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

    TweenRecord& At(std::uint32_t index) const {
        return _chunks[index >> ChunkBits][index & (ChunkSize - 1)];
    }
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
    Tween HandleOf(const TweenRecord& r) const;
    static Tweens* FromSerial(std::uint32_t serial);

    // --- creation
    TweenRecord& NewRecord(MotionKind kind, TweenChannel channel, float duration, const char* what);
    TweenRecord& NewTargeted(MotionKind kind, TweenChannel channel, float duration, const Object& target,
                             const char* what);
    Tween Vector(Object& target, TweenChannel channel, const glm::vec3& end, float duration, bool snapping,
                 const char* what);
    Tween Rotation(Transform& target, TweenChannel channel, const glm::vec3& endEuler, float duration,
                   RotateMode mode, const char* what);
    Tween Punch(Object& target, TweenChannel channel, const glm::vec3& punch, float duration,
                const PunchOptions& options, const char* what);
    Tween Shake(Object& target, TweenChannel channel, float duration, const glm::vec3& strength,
                const ShakeOptions& options, bool planar, const char* what);
    Tween JumpTo(Transform& target, TweenChannel channel, const glm::vec3& end, float power, int count,
                 float duration, bool snapping, const char* what);
    Tween PathThrough(Transform* target, TweenChannel channel, std::span<const glm::vec3> waypoints,
                      float duration, const PathOptions& options, const char* what);

    // --- playing
    void Advance(TweenRecord& r, float dt);
    bool Begin(TweenRecord& r);
    void Step(TweenRecord& r, float dt);
    void NextLoop(TweenRecord& r);
    bool Render(TweenRecord& r, float position);
    void Conclude(TweenRecord& r);
    void Finish(TweenRecord& r);
    bool IsLastLoop(const TweenRecord& r) const { return r.loops >= 0 && r.loop >= r.loops - 1; }
    static bool PlaysBackwards(const TweenRecord& r) { return r.loopType == LoopType::Yoyo && (r.loop % 2) == 1; }

    // --- motion
    Object* TargetOf(const TweenRecord& r) const;
    bool TargetsAlive(const TweenRecord& r) const;
    bool CaptureStart(TweenRecord& r);
    bool Apply(TweenRecord& r, float eased, float increments);
    bool MoveTimeline(TweenRecord& sequence, float to, bool callbacks);
    bool RenderChild(TweenRecord& sequence, const SequenceItem& item, float from, float to, bool callbacks);
    void Rewind(TweenRecord& sequence);
    void MakeFrom(TweenRecord& r, const glm::vec3* value, int dimensions);
    void Nest(TweenRecord& sequence, float at, const Tween& child, bool join, const char* operation);
    void AddCallback(TweenRecord& sequence, float at, std::function<void()> callback);
    static void InsertItem(TweenRecord& sequence, SequenceItem item);

    // --- commands and endings
    void Kill(TweenRecord& r, bool complete);
    void Complete(TweenRecord& r, bool withCallbacks);
    void Die(TweenRecord& r);
    void Sweep();
    void Compact();
    void Grow();
    void Recycle(TweenRecord& r);

    // Holds record recycling off while engine code runs, so that callbacks may end any
    // tween (their own included) without its record being reused under the running code.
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
    std::vector<std::unique_ptr<TweenRecord[]>> _chunks;
    std::vector<std::uint32_t> _free;
    std::vector<TweenRecord*> _active;  // tweens that run on their own, in creation order
    std::vector<std::uint32_t> _dying;  // ended records waiting for the pass to finish
    int _busy = 0;
    bool _compact = false;
};

}  // namespace engine
