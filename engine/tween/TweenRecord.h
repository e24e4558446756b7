// TweenRecord: the pooled state of one tween or sequence, private to the tween
// engine (Tweens.cpp and Tween.cpp). Records live in fixed chunks, so their addresses
// never change while callbacks create more; a handle names a record by index and
// generation, and the generation moves on when the tween ends.
// The fields read on every update come first, to keep the update pass on few cache lines.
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

struct FloatMotion {
    float start, end;
};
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
    FloatMotion floatValue;
    VectorMotion vector;
    RotationMotion rotation;
    PunchMotion punch;
    ShakeMotion shake;
    JumpMotion jump;
    LookAtMotion lookAt;
    PathMotion path;
    SequenceMotion sequence;
    Motion() : floatValue{0, 0} {}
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
inline constexpr std::uint32_t NoParent = std::numeric_limits<std::uint32_t>::max();

struct TweenRecord {
    // --- read on every update
    TweenPhase phase = TweenPhase::Free;
    MotionKind kind = MotionKind::Float;
    TweenChannel channel = TweenChannel::None;
    bool started = false;        // the first update after the delay has run (start values read)
    bool startCaptured = false;  // start values are fixed (at start, or at once by From)
    bool reversed = false;       // a From tween without a value: plays its motion backwards
    bool unscaled = false;
    bool snapping = false;
    bool nested = false;  // placed in a sequence, which drives it
    bool hasTarget = false;
    bool hasLink = false;
    bool inert = false;  // nested and its target gone: the sequence skips it
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    float duration = 0;  // one loop; for a sequence, the length of its timeline
    float position = 0;  // time into the current loop
    float delay = 0;     // left to wait before the start
    std::int32_t loops = 1;  // -1: endless
    std::int32_t loop = 0;   // loops completed
    ObjectId target{};
    ObjectId link{};
    std::uint32_t generation = 1;
    std::function<void(float)> setter;
    Motion motion;

    // --- read at start, on commands and by the rarer kinds
    EaseParams easeParams;
    std::uint32_t self = 0;  // this record's index in the pool
    std::uint32_t parent = NoParent;
    std::function<float()> getter;
    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::vector<SequenceItem> items;  // sequences
    std::vector<glm::vec3> points;    // paths: the start, then the waypoints
    std::vector<float> lengths;       // paths: arc length at each sample
};

}  // namespace engine
