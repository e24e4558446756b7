// TweenOptions: the small kinds and option records that shape a tween: how loops
// repeat, how rotations travel, how look-ats and paths turn their target, and the
// settings of punches, shakes and paths. The numbers are stored by authored
// content, so they are fixed.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class LoopType : std::int32_t {
    Restart = 0,      // every loop starts again from the start value
    Yoyo = 1,         // back and forth: odd loops play backwards
    Incremental = 2,  // every loop continues from where the last one ended
};

enum class RotateMode : std::int32_t {
    Fast = 0,           // the shortest way to the end rotation
    FastBeyond360 = 1,  // Euler angles interpolated as given, so 720 spins twice
    WorldAxisAdd = 2,   // the Euler angles are added to the start, about the world (or parent) axes
    LocalAxisAdd = 3,   // the Euler angles are added to the start, about the object's own axes
};

// Which single axis a look-at may turn about; None lets it turn freely. W has no
// meaning for a 3D turn and behaves as None.
enum class AxisConstraint : std::int32_t { None = 0, X = 2, Y = 4, Z = 8, W = 16 };

enum class PathType : std::int32_t {
    Linear = 0,       // straight segments between the waypoints
    CatmullRom = 1,   // a smooth curve through every waypoint
    CubicBezier = 2,  // waypoints in threes: first control, second control, end of the segment
};

// How a path turns its target. Ignore leaves the rotation alone; the others face the
// direction of travel: freely, about the up axis only (top-down), or about the
// forward axis only with the object's right side leading (side-scroller).
enum class PathMode : std::int32_t { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

enum class ShakeRandomnessMode : std::int32_t {
    Full = 0,      // every shake turns by a random angle up to the randomness
    Harmonic = 1,  // shakes alternate by exactly the randomness, for a regular tremble
};

struct PunchOptions {
    int vibrato = 10;         // oscillations per second of the punch
    float elasticity = 1.0f;  // 0: never swings back past the start; 1: swings back as far as forward
    bool snapping = false;    // round every written value to whole numbers
};

struct ShakeOptions {
    int vibrato = 10;          // shakes per second
    float randomness = 90.0f;  // degrees a shake may turn away from the line of the last one
    bool snapping = false;
    bool fadeOut = true;  // shakes shrink to nothing towards the end
    ShakeRandomnessMode mode = ShakeRandomnessMode::Full;
};

struct PathOptions {
    PathType type = PathType::Linear;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;                           // samples per curved segment for constant speed
    glm::vec4 gizmoColor{1.0f, 1.0f, 1.0f, 0.5f};  // how an editor draws the path; motion ignores it
};

}  // namespace engine
