// TweenCore and TweenRecord: the pooled state of one tween or sequence, private to
// the tween engine. The core holds what the update pass reads for every tween (a
// value tween needs nothing else) in one cache line, and cores sit side by side, so
// the pass streams through few pages; the record beside it holds the rest. Both live
// in fixed chunks, so their addresses never change while callbacks create more
// tweens. A handle names a slot by index and generation; the generation moves on
// when the tween ends.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectId.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

enum class TweenPhase : std::uint8_t { Free, Alive, Dead };

enum class MotionKind : std::uint8_t { Float, Vector, Rotation, Punch, Shake, Jump, LookAt, Path, Sequence };

// The property a vector motion reads and writes. 2D properties use x and y.
enum class TweenChannel : std::uint8_t {
    None,
    WorldPosition,
    LocalPosition,
    LocalScale,
    LocalEuler,
    WorldRotation,
    LocalRotation,
    AnchoredPosition,
    SizeDelta,
};

inline bool IsPlanar(TweenChannel c) { return c == TweenChannel::AnchoredPosition || c == TweenChannel::SizeDelta; }

struct VectorMotion {
    glm::vec3 start, end;
};
struct RotationMotion {
    glm::quat start, end;
    glm::vec3 startEuler, endEuler;  // the Euler end, or the amount added in the add modes
    RotateMode mode;
};
struct PunchMotion {
    glm::vec3 start, punch;
    float oscillations;
    float elasticity;
};
struct ShakeMotion {
    glm::vec3 start, strength;
    int steps;
    float randomness;  // degrees
    std::uint32_t seed;
    bool fadeOut;
    bool planar;
    ShakeRandomnessMode mode;
};
struct JumpMotion {
    glm::vec3 start, end;
    float power;
    int count;
};
struct LookAtMotion {
    glm::quat start, end;
    glm::vec3 point, up;
    AxisConstraint constraint;
};
struct PathMotion {
    glm::vec4 gizmoColor;
    float length;
    int resolution;
    PathType type;
    PathMode mode;
};
struct SequenceMotion {
    float timeline;        // last position reached on the timeline; -infinity before the start
    float lastTweenStart;  // where a Join places its tween
};

union Motion {
    VectorMotion vector;
    RotationMotion rotation;
    PunchMotion punch;
    ShakeMotion shake;
    JumpMotion jump;
    LookAtMotion lookAt;
    PathMotion path;
    SequenceMotion sequence;
    Motion() : vector{} {}
};

// One step of a sequence: a nested tween or a callback at a place on the timeline.
struct SequenceItem {
    float start = 0;
    float duration = 0;
    std::uint32_t child = 0;
    std::uint32_t childGeneration = 0;  // 0: a callback
    std::function<void()> callback;
};

inline constexpr float TimelineBeforeStart = -std::numeric_limits<float>::infinity();

struct alignas(64) TweenCore {
    TweenPhase phase = TweenPhase::Free;
    MotionKind kind = MotionKind::Float;
    TweenChannel channel = TweenChannel::None;
    std::uint8_t loopType = 0;  // a LoopType
    std::uint8_t ease = 0;      // an Ease
    bool started : 1 = false;        // the first update after the delay has run (start values read)
    bool startCaptured : 1 = false;  // start values are fixed (at start, or at once by From)
    bool reversed : 1 = false;       // a From tween without a value: plays its motion backwards
    bool unscaled : 1 = false;
    bool snapping : 1 = false;
    bool nested : 1 = false;  // placed in a sequence, which drives it
    bool hasTarget : 1 = false;
    bool hasLink : 1 = false;
    bool inert : 1 = false;    // nested and its target gone: the sequence skips it
    bool delayed : 1 = false;  // waiting out the record's delay
    float duration = 0;        // one loop; for a sequence, the length of its timeline (see SetDuration)
    float perSecond = 0;       // 1 / duration, or 0 for no duration: progress per second
    float position = 0;        // time into the current loop
    std::int32_t loop = 0;     // loops completed
    std::function<void(float)> setter;
    float floatStart = 0;
    float floatEnd = 0;

    LoopType Loops() const { return static_cast<LoopType>(loopType); }
    Ease EaseKind() const { return static_cast<Ease>(ease); }
    void SetDuration(float seconds) {
        duration = seconds;
        perSecond = seconds > 0 ? 1 / seconds : 0;
    }
};
// One cache line with libstdc++'s std::function (32 bytes); two where it is larger.
static_assert(sizeof(TweenCore) <= 128, "a tween's core stays within two cache lines");

struct TweenRecord {
    std::uint32_t generation = 1;
    std::uint32_t self = 0;  // the slot's index in the pool
    std::int32_t loops = 1;  // -1: endless
    float delay = 0;         // left to wait before the start
    ObjectId target{};
    ObjectId link{};
    EaseParams easeParams;
    Motion motion;
    std::function<float()> getter;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::vector<SequenceItem> items;  // sequences
    std::vector<glm::vec3> points;    // paths: the start, then the waypoints
    std::vector<float> lengths;       // paths: arc length at each sample
};

}  // namespace engine
