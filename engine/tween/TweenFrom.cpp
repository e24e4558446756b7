// Tweens: From, which moves a tween's target to where it begins before it starts.
#include "engine/tween/Tweens.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/tween/TweenMath.h"

namespace engine {

// Checks everything before it changes the slot, so a refused From leaves the tween as it was.
void Tweens::MakeFrom(const Slot& s, const glm::vec3* value, int dimensions) {
    if (s.c.started) throw std::logic_error("Tween.From: the tween has already started");
    if (s.c.kind == MotionKind::Sequence) throw std::logic_error("Tween.From: a sequence has no values to play from");
    if (value) {
        const bool accepts = [&] {
            switch (s.c.kind) {
                case MotionKind::Float:
                    return dimensions == 1;
                case MotionKind::Vector:
                case MotionKind::Jump:
                    // Planar channels take exactly two components and the others three; a mismatch
                    // is refused, not padded.
                    return dimensions == (IsPlanar(s.c.channel) ? 2 : 3);
                case MotionKind::Rotation:
                    return dimensions == 3;
                case MotionKind::Color:
                    // A single number fits a fade but not a tint, which uses another channel.
                    return dimensions == 1 && s.c.channel == TweenChannel::GraphicAlpha;
                default:
                    // Punch, shake, look-at and path tweens take no start value; only From()
                    // without one gets past this check for them.
                    return false;
            }
        }();
        if (!accepts)
            throw std::invalid_argument(
                fmt::format("Tween.From: a {}D value does not fit this kind of tween", dimensions));
    }
    // Keeps a Die below from sweeping the slot while s is still in use.
    Busy busy(*this);
    // The start is captured only once. After From() the target already stands at the end value, so
    // a second capture would take that for the start.
    if (!s.c.startCaptured) {
        if (!CaptureStart(s)) return;  // target gone: the tween ends at its next update
        s.c.startCaptured = true;
    }
    if (!value) {
        s.c.reversed = true;
    } else {
        switch (s.c.kind) {
            case MotionKind::Float:
                s.c.floatStart = value->x;
                break;
            case MotionKind::Vector:
                s.r.motion.vector.start = *value;
                break;
            case MotionKind::Jump:
                s.r.motion.jump.start = *value;
                break;
            case MotionKind::Color:
                s.r.motion.color.start.w = value->x;
                break;
            case MotionKind::Rotation:
                // Both forms of the start must change together, as rotations store each.
                s.r.motion.rotation.start = QuatFromEuler(*value);
                s.r.motion.rotation.startEuler = *value;
                break;
            default:
                break;
        }
    }
    // Where the tween begins, at once.
    if (!Apply(s, 0, 0)) Die(s);
}

}  // namespace engine
