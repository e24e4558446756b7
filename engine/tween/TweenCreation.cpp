// Tweens: making each kind of tween and the sequence, with its arguments checked.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenMath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Zero is a valid duration. The test is negated so that NaN is refused along with negative values.
void CheckDuration(float duration, const char* what) {
    if (!(duration >= 0))
        throw std::invalid_argument(fmt::format("{}: duration {} is not a length of time", what, duration));
}

// An enum can carry any number through a cast, so the value is checked against 0 to last, last
// included, before it is stored.
template <class E>
E CheckedKind(E value, int last, const char* what) {
    auto n = static_cast<int>(value);
    if (n < 0 || n > last) throw std::invalid_argument(fmt::format("{}: {} is not a known value", what, n));
    return value;
}

}  // namespace

// Takes a slot from the free list, growing the pool when it is empty, and enters it at the end of
// the active list. The duration is checked first, so a throw leaves the pool and the lists
// untouched.
Tweens::Slot Tweens::NewSlot(MotionKind kind, TweenChannel channel, float duration, const char* what) {
    CheckDuration(duration, what);
    if (_free.empty()) Grow();
    const Slot s = At(_free.back());
    _free.pop_back();
    s.c.phase = TweenPhase::Alive;
    s.c.kind = kind;
    s.c.channel = channel;
    s.c.SetDuration(duration);
    // The slot remembers its place in _active: with three entries there, the new one gets 3. Die
    // uses it to find the lane, and Compact rewrites it when entries move.
    s.c.active = static_cast<std::uint32_t>(_active.size());
    // _active, _lanes and _positions are parallel arrays sharing one index, so they must grow
    // together.
    _active.push_back(s.index);
    _lanes.emplace_back();
    _positions.push_back(0);
    return s;
}

// Keeps the target by id, not by pointer. hasTarget tells a tween whose target is gone from one
// that never had a target, such as the float tweens.
Tweens::Slot Tweens::NewTargeted(MotionKind kind, TweenChannel channel, float duration, const Object& target,
                                 const char* what) {
    const Slot s = NewSlot(kind, channel, duration, what);
    s.c.hasTarget = true;
    s.r.target = target.Id();
    return s;
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    // An empty std::function would throw when called, so both are checked here, before a slot is
    // taken.
    if (!getter || !setter) throw std::invalid_argument("Tweens.To: needs both a getter and a setter");
    const Slot s = NewSlot(MotionKind::Float, TweenChannel::None, duration, "Tweens.To");
    s.r.getter = std::move(getter);
    s.c.setter = std::move(setter);
    s.c.floatEnd = end;
    return HandleOf(s);
}

// Keeps the address of the caller's float. No object id goes with it, so the caller must keep the
// variable alive until the tween has ended or kill the tween first.
Tween Tweens::To(float& value, float end, float duration) {
    const Slot s = NewSlot(MotionKind::Float, TweenChannel::None, duration, "Tweens.To");
    s.r.value = &value;
    s.c.floatEnd = end;
    return HandleOf(s);
}

Tween Tweens::Vector(Object& target, TweenChannel channel, const glm::vec3& end, float duration, bool snapping,
                     const char* what) {
    const Slot s = NewTargeted(MotionKind::Vector, channel, duration, target, what);
    s.c.snapping = snapping;
    // The zero start is only a placeholder; it is filled when the start is captured or when From
    // gives a value.
    s.r.motion.vector = {glm::vec3(0), end};
    return HandleOf(s);
}

Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return Vector(t, TweenChannel::WorldPosition, end, duration, snapping, "Tweens.Move");
}
Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return Vector(t, TweenChannel::LocalPosition, end, duration, snapping, "Tweens.LocalMove");
}
Tween Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    return Vector(t, TweenChannel::LocalScale, end, duration, false, "Tweens.Scale");
}
Tween Tweens::AnchorPos(RectTransform& rect, const glm::vec2& end, float duration, bool snapping) {
    // The 2D end is widened to three components with z at 0, so planar channels share the vector
    // motion. From still asks for two components on planar channels.
    return Vector(rect, TweenChannel::AnchoredPosition, {end, 0}, duration, snapping, "Tweens.AnchorPos");
}
Tween Tweens::SizeDelta(RectTransform& rect, const glm::vec2& end, float duration, bool snapping) {
    return Vector(rect, TweenChannel::SizeDelta, {end, 0}, duration, snapping, "Tweens.SizeDelta");
}

Tween Tweens::Tint(Graphic& target, const glm::vec4& end, float duration) {
    const Slot s = NewTargeted(MotionKind::Color, TweenChannel::GraphicColor, duration, target, "Tweens.Tint");
    s.r.motion.color = {glm::vec4(0), end};
    return HandleOf(s);
}
Tween Tweens::Fade(Graphic& target, float endAlpha, float duration) {
    const Slot s = NewTargeted(MotionKind::Color, TweenChannel::GraphicAlpha, duration, target, "Tweens.Fade");
    // Only the alpha in w carries meaning here; the zero colour components are fillers.
    // From(float) likewise writes only the start's w.
    s.r.motion.color = {glm::vec4(0), glm::vec4(0, 0, 0, endAlpha)};
    return HandleOf(s);
}

// Stores the end both as a quaternion and as the Euler angles it came from. The angles hold what
// the quaternion loses: 360 degrees about an axis is the same orientation as 0, yet a different
// amount of turning.
Tween Tweens::Rotation(Transform& target, TweenChannel channel, const glm::vec3& endEuler, float duration,
                       RotateMode mode, const char* what) {
    CheckedKind(mode, 3, what);
    const Slot s = NewTargeted(MotionKind::Rotation, channel, duration, target, what);
    s.r.motion.rotation = {glm::quat(1, 0, 0, 0), QuatFromEuler(endEuler), glm::vec3(0), endEuler, mode};
    return HandleOf(s);
}
Tween Tweens::Rotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(t, TweenChannel::WorldRotation, endEuler, duration, mode, "Tweens.Rotate");
}
Tween Tweens::LocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(t, TweenChannel::LocalRotation, endEuler, duration, mode, "Tweens.LocalRotate");
}

// Elasticity is held to 0 to 1, since PunchWave uses it to scale the swings to the opposite side.
Tween Tweens::Punch(Object& target, TweenChannel channel, const glm::vec3& punch, float duration,
                    const PunchOptions& options, const char* what) {
    const Slot s = NewTargeted(MotionKind::Punch, channel, duration, target, what);
    s.c.snapping = options.snapping;
    // Vibrato counts oscillations per second; at least one push out and back.
    float oscillations = std::max(0.5f, float(options.vibrato) * duration);
    // A vibrato of 10 over 0.5 seconds gives 5 oscillations. A vibrato of 1 over 0.2 seconds would
    // give 0.2 and is raised to 0.5, half a sine wave, which goes out and returns to zero.
    s.r.motion.punch = {glm::vec3(0), punch, oscillations, std::clamp(options.elasticity, 0.0f, 1.0f)};
    return HandleOf(s);
}
Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, const PunchOptions& o) {
    return Punch(t, TweenChannel::LocalPosition, punch, duration, o, "Tweens.PunchPosition");
}
Tween Tweens::PunchRotation(Transform& t, const glm::vec3& punch, float duration, const PunchOptions& o) {
    // Snapping is switched off in a copy, so the caller's options stay as they were and the shared
    // Punch needs no special case for rotation.
    PunchOptions noSnapping = o;
    noSnapping.snapping = false;
    return Punch(t, TweenChannel::LocalEuler, punch, duration, noSnapping, "Tweens.PunchRotation");
}
Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, const PunchOptions& o) {
    // Scale ignores the snapping option in the same way as rotation.
    PunchOptions noSnapping = o;
    noSnapping.snapping = false;
    return Punch(t, TweenChannel::LocalScale, punch, duration, noSnapping, "Tweens.PunchScale");
}
Tween Tweens::PunchAnchorPos(RectTransform& rect, const glm::vec2& punch, float duration, const PunchOptions& o) {
    return Punch(rect, TweenChannel::AnchoredPosition, {punch, 0}, duration, o, "Tweens.PunchAnchorPos");
}

// Sets up a shake whose whole course is fixed by its seed and settings; ShakeOffset later works
// out any moment of it without stored points. The mode is checked before a slot is taken or a
// random number drawn, so a refused call does not disturb the random sequence.
Tween Tweens::Shake(Object& target, TweenChannel channel, float duration, const glm::vec3& strength,
                    const ShakeOptions& options, bool planar, const char* what) {
    CheckedKind(options.mode, 1, what);
    const Slot s = NewTargeted(MotionKind::Shake, channel, duration, target, what);
    s.c.snapping = options.snapping;
    ShakeMotion& m = s.r.motion.shake;
    m.start = glm::vec3(0);
    m.strength = strength;
    // Vibrato counts shakes per second; at least one shake out and back.
    m.steps = std::max(2, static_cast<int>(std::lround(float(options.vibrato) * duration)));
    // The randomness is an angle in degrees: the furthest a shake point may turn away from the
    // base line.
    m.randomness = std::clamp(options.randomness, 0.0f, 180.0f);
    // One draw of the shared generator, so a seeded run shakes the same way every time.
    m.seed = static_cast<std::uint32_t>(_world.GetRandom().Range(0, 0x7fffffff));
    m.fadeOut = options.fadeOut;
    // A planar shake keeps its directions and turns in the XY plane.
    m.planar = planar;
    m.mode = options.mode;
    return HandleOf(s);
}
Tween Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, const ShakeOptions& o) {
    return Shake(t, TweenChannel::LocalPosition, duration, strength, o, false, "Tweens.ShakePosition");
}
Tween Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, const ShakeOptions& o) {
    ShakeOptions noSnapping = o;
    noSnapping.snapping = false;
    return Shake(t, TweenChannel::LocalEuler, duration, strength, noSnapping, false, "Tweens.ShakeRotation");
}
Tween Tweens::ShakeScale(Transform& t, float duration, const glm::vec3& strength, const ShakeOptions& o) {
    ShakeOptions noSnapping = o;
    noSnapping.snapping = false;
    return Shake(t, TweenChannel::LocalScale, duration, strength, noSnapping, false, "Tweens.ShakeScale");
}
Tween Tweens::ShakeAnchorPos(RectTransform& rect, float duration, const glm::vec2& strength, const ShakeOptions& o) {
    // The 2D strength gets a z of 0, and planar is true so that no random direction spends part of
    // its length on z.
    return Shake(rect, TweenChannel::AnchoredPosition, duration, {strength, 0}, o, true, "Tweens.ShakeAnchorPos");
}

// A negative jump count becomes 0, for which JumpArc stays at zero: the tween then has no arc at
// all.
Tween Tweens::JumpTo(Transform& target, TweenChannel channel, const glm::vec3& end, float power, int count,
                     float duration, bool snapping, const char* what) {
    const Slot s = NewTargeted(MotionKind::Jump, channel, duration, target, what);
    s.c.snapping = snapping;
    s.r.motion.jump = {glm::vec3(0), end, power, std::max(0, count)};
    return HandleOf(s);
}
Tween Tweens::Jump(Transform& t, const glm::vec3& end, float power, int count, float duration, bool snapping) {
    return JumpTo(t, TweenChannel::WorldPosition, end, power, count, duration, snapping, "Tweens.Jump");
}
Tween Tweens::LocalJump(Transform& t, const glm::vec3& end, float power, int count, float duration, bool snapping) {
    return JumpTo(t, TweenChannel::LocalPosition, end, power, count, duration, snapping, "Tweens.LocalJump");
}

// Accepts a null target with a warning instead of throwing. The duration is checked before the
// warning, so a refused call logs nothing.
Tween Tweens::LookAt(Transform* target, const glm::vec3& worldPoint, float duration, AxisConstraint constraint,
                     const glm::vec3& up) {
    CheckDuration(duration, "Tweens.LookAt");
    if (!target) Log::Warning("Tweens.LookAt: no target transform; the tween ends at its first update");
    const Slot s = NewSlot(MotionKind::LookAt, TweenChannel::WorldRotation, duration, "Tweens.LookAt");
    // Set even for a null target: the empty id then stands for a target that is gone, and the
    // tween ends instead of running without one.
    s.c.hasTarget = true;
    s.r.target = target ? target->Id() : ObjectId{};
    // Both rotations begin as the identity (glm takes w first). The end depends on where the
    // target stands, so only the point, the up vector and the constraint are known here.
    s.r.motion.lookAt = {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), worldPoint, up, constraint};
    return HandleOf(s);
}

// Copies the waypoints into the slot, so the caller's span need only last for this call. Every
// check that can refuse the arguments comes before NewSlot, so a throw cannot leave a half-made
// tween in the active list.
Tween Tweens::PathThrough(Transform* target, TweenChannel channel, std::span<const glm::vec3> waypoints, float duration,
                          const PathOptions& options, const char* what) {
    CheckDuration(duration, what);
    CheckedKind(options.type, 2, what);
    CheckedKind(options.mode, 3, what);
    // The start point comes on top of the waypoints: 6 waypoints make 7 points, which are 2 cubic
    // segments. No waypoints at all also passes, and leaves a path of the start point alone.
    if (options.type == PathType::CubicBezier && waypoints.size() % 3 != 0)
        throw std::invalid_argument(
            fmt::format("{}: a cubic Bezier path takes its waypoints in threes (control, control, end); got {}", what,
                        waypoints.size()));
    if (!target) Log::Warning(fmt::format("{}: no target transform; the tween ends at its first update", what));
    const Slot s = NewSlot(MotionKind::Path, channel, duration, what);
    // Recycle gives these vectors back to the spare lists, so the storage of ended paths can serve
    // new ones.
    Borrow(s.r.points, _sparePoints);
    Borrow(s.r.lengths, _spareLengths);
    s.c.hasTarget = true;
    s.r.target = target ? target->Id() : ObjectId{};
    s.r.points.push_back(glm::vec3(0));  // the start, read when the tween starts
    s.r.points.insert(s.r.points.end(), waypoints.begin(), waypoints.end());
    // The resolution is the number of samples per curved segment, so it must be at least 1.
    s.r.motion.path = {options.gizmoColor, 0, std::max(1, options.resolution), options.type, options.mode};
    return HandleOf(s);
}
Tween Tweens::Path(Transform* t, std::span<const glm::vec3> waypoints, float duration, const PathOptions& o) {
    return PathThrough(t, TweenChannel::WorldPosition, waypoints, duration, o, "Tweens.Path");
}
Tween Tweens::LocalPath(Transform* t, std::span<const glm::vec3> waypoints, float duration, const PathOptions& o) {
    return PathThrough(t, TweenChannel::LocalPosition, waypoints, duration, o, "Tweens.LocalPath");
}

// A sequence begins as an empty timeline with a duration of 0, placed before its start. It takes
// an ordinary slot like any tween, and the handle carries the same serial, index and generation,
// so it goes stale by the same rule.
Sequence Tweens::CreateSequence() {
    const Slot s = NewSlot(MotionKind::Sequence, TweenChannel::None, 0, "Tweens.CreateSequence");
    // The item list is borrowed like the path vectors and returned by Recycle.
    Borrow(s.r.items, _spareItems);
    s.r.motion.sequence = {TimelineBeforeStart, 0};
    return Sequence(_serial, s.index, s.r.generation);
}

}  // namespace engine
