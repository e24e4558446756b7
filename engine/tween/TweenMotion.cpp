// Tweens: reading start values and writing each kind of motion to its target.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenMath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Links a tween's numbers to the object they move. CaptureStart stores the value a motion begins
// from, and it has to succeed before the first write, since later values are computed from that
// stored start. Writes then take one of two ways: Apply checks link and target and hands over to
// ApplyMotion, while WriteLaneTarget serves lanes that hold a vector or colour. Where a target is
// needed, both resolve its id on each call and return false once it is gone. The casts here check
// nothing, so kind and channel must match the target's real type.
Transform& AsTransform(Object* o) { return *static_cast<Transform*>(o); }
RectTransform& AsRect(Object* o) { return *static_cast<RectTransform*>(o); }
Graphic& AsGraphic(Object* o) { return *static_cast<Graphic*>(o); }

// For GraphicAlpha only w is written, so red, green and blue keep whatever other code gave them.
void WriteColor(Object* o, TweenChannel c, const glm::vec4& color) {
    if (c == TweenChannel::GraphicAlpha)
        AsGraphic(o).color.w = color.w;
    else
        AsGraphic(o).color = color;
}

// The planar properties are padded with z 0, so they share the three-component arithmetic; a
// channel with no vector property reads as zero.
glm::vec3 ReadVector(Object* o, TweenChannel c) {
    switch (c) {
        case TweenChannel::WorldPosition:
            return AsTransform(o).Position();
        case TweenChannel::LocalPosition:
            return AsTransform(o).LocalPosition();
        case TweenChannel::LocalScale:
            return AsTransform(o).LocalScale();
        case TweenChannel::LocalEuler:
            return AsTransform(o).LocalEulerAngles();
        case TweenChannel::AnchoredPosition:
            return {AsRect(o).anchoredPosition, 0};
        case TweenChannel::SizeDelta:
            return {AsRect(o).sizeDelta, 0};
        default:
            return {0, 0, 0};
    }
}

// Rounding touches only the written copy. The next value is computed from the unrounded start
// again, so rounding errors do not add up over a motion.
void WriteVector(Object* o, TweenChannel c, glm::vec3 v, bool snapping) {
    if (snapping) v = glm::round(v);
    switch (c) {
        case TweenChannel::WorldPosition:
            AsTransform(o).SetPosition(v);
            break;
        case TweenChannel::LocalPosition:
            AsTransform(o).SetLocalPosition(v);
            break;
        case TweenChannel::LocalScale:
            AsTransform(o).SetLocalScale(v);
            break;
        case TweenChannel::LocalEuler:
            AsTransform(o).SetLocalEulerAngles(v);
            break;
        case TweenChannel::AnchoredPosition:
            AsRect(o).anchoredPosition = glm::vec2(v);
            break;
        case TweenChannel::SizeDelta:
            AsRect(o).sizeDelta = glm::vec2(v);
            break;
        default:
            break;
    }
}

glm::quat ReadRotation(Object* o, TweenChannel c) {
    return c == TweenChannel::WorldRotation ? AsTransform(o).Rotation() : AsTransform(o).LocalRotation();
}
void WriteRotation(Object* o, TweenChannel c, const glm::quat& q) {
    if (c == TweenChannel::WorldRotation)
        AsTransform(o).SetRotation(q);
    else
        AsTransform(o).SetLocalRotation(q);
}

// `e` is the progress within the loop and `increments` the number of whole loops to add on top. In
// the add modes endEuler is an amount, not a final angle.
glm::quat RotationAt(const RotationMotion& m, float e, float increments) {
    switch (m.mode) {
        case RotateMode::FastBeyond360:
            // Mixing angles rather than quaternions keeps full turns: from 0 to 720 degrees, e =
            // 0.25 gives 180, and one increment adds another 720.
            return QuatFromEuler(glm::mix(m.startEuler, m.endEuler, e) + (m.endEuler - m.startEuler) * increments);
        case RotateMode::WorldAxisAdd:
            // Multiplying on the left turns about the world or parent axes; the local mode below
            // multiplies on the right to use the object's own.
            return QuatFromEuler(m.endEuler * (e + increments)) * m.start;
        case RotateMode::LocalAxisAdd:
            return m.start * QuatFromEuler(m.endEuler * (e + increments));
        case RotateMode::Fast:
            break;
    }
    glm::quat q = glm::slerp(m.start, m.end, e);
    if (increments == 0) return q;
    // end * inverse(start) is the turn made by one loop. Applied once to start it gives end, so
    // the next loop begins exactly where this one stopped.
    return tweenmath::Repeat(m.end * glm::inverse(m.start), increments) * q;
}

}  // namespace

// Null can mean either that the tween has no target or that the target is gone; hasTarget tells
// the two apart.
Object* Tweens::TargetOf(const Slot& s) const { return s.c.hasTarget ? _world.Resolve(s.r.target) : nullptr; }

bool Tweens::TargetsAlive(const Slot& s) const {
    if (s.c.hasTarget && !_world.Resolve(s.r.target)) return false;
    return !s.c.hasLink || _world.Resolve(s.r.link);
}

// Returns false, with nothing captured, if the target or link is gone. Kinds other than Float and
// Sequence use the target unchecked, so they need hasTarget set.
bool Tweens::CaptureStart(const Slot& s) {
    if (!TargetsAlive(s)) return false;
    Object* target = TargetOf(s);
    Motion& m = s.r.motion;
    switch (s.c.kind) {
        case MotionKind::Float:
            // A bound float is read directly; without one, the getter must be callable.
            s.c.floatStart = s.r.value ? *s.r.value : s.r.getter();
            break;
        case MotionKind::Vector:
            m.vector.start = ReadVector(target, s.c.channel);
            break;
        case MotionKind::Rotation:
            m.rotation.start = ReadRotation(target, s.c.channel);
            m.rotation.startEuler = EulerFromQuat(m.rotation.start);
            break;
        case MotionKind::Punch:
            m.punch.start = ReadVector(target, s.c.channel);
            break;
        case MotionKind::Shake:
            m.shake.start = ReadVector(target, s.c.channel);
            break;
        case MotionKind::Jump:
            m.jump.start = ReadVector(target, s.c.channel);
            break;
        case MotionKind::LookAt: {
            LookAtMotion& l = m.lookAt;
            l.start = AsTransform(target).Rotation();
            l.end = tweenmath::LookAtRotation(AsTransform(target).Position(), l.point, l.up, l.constraint, l.start);
            break;
        }
        case MotionKind::Path:
            // The start takes the place reserved in points[0], and this must come before
            // measuring, because the first segment's length depends on it.
            s.r.points[0] = ReadVector(target, s.c.channel);
            tweenmath::MeasurePath(s.r.points, m.path.type, m.path.resolution, s.r.lengths);
            m.path.length = s.r.lengths.back();
            break;
        case MotionKind::Color:
            m.color.start = AsGraphic(target).color;
            break;
        case MotionKind::Sequence:
            break;
    }
    return true;
}

// lane.target points to a TweenRecord only for the Vector and Color stores, so other stores must
// not come here. `e` is used as passed: unlike Apply, this does not turn it round for a reversed
// tween.
bool Tweens::WriteLaneTarget(const TweenLane& lane, float e) const {
    const TweenRecord& r = *static_cast<const TweenRecord*>(lane.target);
    Object* target = _world.Resolve(r.target);
    if (!target) return false;
    if (lane.store == LaneStore::Vector) {
        const VectorMotion& m = r.motion.vector;
        WriteVector(target, lane.channel, m.start + (m.end - m.start) * (e + lane.increments), lane.snapping);
    } else {
        const ColorMotion& m = r.motion.color;
        WriteColor(target, lane.channel, m.start + (m.end - m.start) * (e + lane.increments));
    }
    return true;
}

bool Tweens::Apply(const Slot& s, float e, float increments) {
    // A float with no link depends on no object's lifetime here, so it skips the lookups.
    if (s.c.kind == MotionKind::Float && !s.c.hasLink) {
        SetValue(s, e, increments);
        return true;
    }
    if (s.c.reversed) e = 1 - e;
    if (s.c.hasLink && !_world.Resolve(s.r.link)) return false;
    Object* target = nullptr;
    if (s.c.hasTarget && !(target = _world.Resolve(s.r.target))) return false;
    return ApplyMotion(s, target, e, increments);
}

// Needs a resolved target for each kind except Float and Sequence. Punch, Shake and LookAt ignore
// `increments`, so their loops repeat in place; a Sequence writes nothing here, as MoveTimeline
// drives its items.
bool Tweens::ApplyMotion(const Slot& s, Object* target, float e, float increments) {
    const Motion& m = s.r.motion;
    const TweenChannel channel = s.c.channel;
    switch (s.c.kind) {
        case MotionKind::Float:
            WriteFloat(s, s.c.floatStart + (s.c.floatEnd - s.c.floatStart) * (e + increments));
            break;
        case MotionKind::Vector:
            WriteVector(target, channel, m.vector.start + (m.vector.end - m.vector.start) * (e + increments),
                        s.c.snapping);
            break;
        case MotionKind::Rotation:
            WriteRotation(target, channel, RotationAt(m.rotation, e, increments));
            break;
        case MotionKind::Punch:
            // The wave is 0 at both ends, so the target finishes back on its captured start.
            WriteVector(
                target, channel,
                m.punch.start + m.punch.punch * tweenmath::PunchWave(e, m.punch.oscillations, m.punch.elasticity),
                s.c.snapping);
            break;
        case MotionKind::Shake:
            WriteVector(target, channel, m.shake.start + tweenmath::ShakeOffset(m.shake, e), s.c.snapping);
            break;
        case MotionKind::Jump: {
            glm::vec3 p = m.jump.start + (m.jump.end - m.jump.start) * (e + increments);
            // The arc is added to the straight line's own height and takes `e` without the
            // increments. With y going from 0 to 2 and power 3, an arc value of 1 at e = 0.5 gives
            // 1 + 3 = 4.
            p.y += m.jump.power * tweenmath::JumpArc(e, m.jump.count);
            WriteVector(target, channel, p, s.c.snapping);
            break;
        }
        case MotionKind::LookAt:
            WriteRotation(target, TweenChannel::WorldRotation, glm::slerp(m.lookAt.start, m.lookAt.end, e));
            break;
        case MotionKind::Path: {
            const PathMotion& path = m.path;
            const auto at = [&](float t) {
                return tweenmath::PathPosition(s.r.points, s.r.lengths, path.type, path.resolution, t);
            };
            glm::vec3 p = at(e);
            // Each added loop shifts the whole curve by the distance from first to last point: a
            // path from x = 0 to x = 10 with 2 increments is moved by 20. A closed path does not
            // shift.
            WriteVector(target, channel, p + (s.r.points.back() - s.r.points.front()) * increments, false);
            if (path.mode != PathMode::Ignore) {
                // Face the way the target travels along the curve around it.
                glm::vec3 direction = at(std::min(1.0f, e + 0.01f)) - at(std::max(0.0f, e - 0.01f));
                // A reversed tween runs from high `e` to low, against the order in which the two
                // samples were subtracted.
                if (s.c.reversed) direction = -direction;
                // The direction is in the space of the position channel, so the rotation has to be
                // read and written in that same space.
                TweenChannel space =
                    channel == TweenChannel::WorldPosition ? TweenChannel::WorldRotation : TweenChannel::LocalRotation;
                WriteRotation(target, space, tweenmath::PathFacing(path.mode, direction, ReadRotation(target, space)));
            }
            break;
        }
        case MotionKind::Color:
            WriteColor(target, channel, m.color.start + (m.color.end - m.color.start) * (e + increments));
            break;
        case MotionKind::Sequence:
            break;
    }
    return true;
}

}  // namespace engine
