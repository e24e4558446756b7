// TweenCore, TweenRecord and TweenLane: the pooled state of one tween or sequence,
// private to the tween engine. The core holds what most updates read, the record beside
// it the rest; both live in fixed chunks, so their addresses never change while callbacks
// create more tweens. A handle names a slot by index and generation; the generation
// moves on when the tween ends. The lane is the hot copy of a running value, vector or
// colour tween that the update pass reads in place of its core: lanes sit side by side
// in the order tweens were made, so the pass streams through them (see Tweens::Update).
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

enum class MotionKind : std::uint8_t { Float, Vector, Rotation, Punch, Shake, Jump, LookAt, Path, Sequence, Color };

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
    GraphicColor,  // a UI element's whole colour
    GraphicAlpha,  // its alpha alone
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
struct ColorMotion {
    glm::vec4 start, end;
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
    ColorMotion color;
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

inline constexpr std::uint32_t NotActive = std::numeric_limits<std::uint32_t>::max();

struct alignas(64) TweenCore {
    TweenPhase phase = TweenPhase::Free;
    MotionKind kind = MotionKind::Float;
    TweenChannel channel = TweenChannel::None;
    std::uint8_t loopType = 0;       // a LoopType
    std::uint8_t ease = 0;           // an Ease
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
    std::int32_t loop = 0;     // loops completed
    // Where the tween sits among the active ones (its lane and time into the current
    // loop), or NotActive once it has ended or joined a sequence.
    std::uint32_t active = NotActive;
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
// One cache line with libstdc++'s std::function (32 bytes), so a setter is called from
// one line; two where std::function is larger.
static_assert(sizeof(TweenCore) <= 128, "a tween's core stays within two cache lines");

// How a tween in the lane writes its value: a float in place, through its setter, or a
// vector or colour to its target (the motion's ends are read from its record). None:
// the update takes the full path.
enum class LaneStore : std::uint8_t { None, Value, Setter, Vector, Color };

// Everything a running tween's update reads besides its motion, copied from its core
// whenever the core changes (Tweens::Relane); the time into the loop sits beside it in
// its own array.
struct TweenLane {
    float perSecond = 0;
    float duration = 0;
    float start = 0;
    float end = 0;
    float increments = 0;   // the loops to add on an incremental tween
    std::uint8_t ease = 0;  // an Ease
    TweenChannel channel = TweenChannel::None;
    LaneStore store : 3 = LaneStore::None;
    bool unscaled : 1 = false;
    bool backwards : 1 = false;  // a yoyo's odd loop
    bool reversed : 1 = false;   // a From tween without a value
    bool snapping : 1 = false;
    // The float (Value), the core whose setter is called (Setter), or the record that
    // names the target and holds the motion (Vector, Color).
    void* target = nullptr;
};
static_assert(sizeof(TweenLane) <= 32, "lanes stay small, so the pass reads few bytes per tween");

struct TweenRecord {
    std::uint32_t generation = 1;
    std::uint32_t self = 0;  // the slot's index in the pool
    std::int32_t loops = 1;  // -1: endless
    float delay = 0;         // left to wait before the start
    ObjectId target{};
    ObjectId link{};
    float* value = nullptr;  // a value tween's float, written in place of calling a setter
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
