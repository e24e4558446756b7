// TweenMath: the shapes behind punches, shakes, jumps, look-ats and paths, as pure
// functions of the motion's settings and its eased progress t in [0, 1]. No state:
// a shake's random offsets come from its seed and the shake's number, so a shake can
// be evaluated at any time, backwards too, without storing its offsets.
#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include "engine/core/Transform.h"  // LookRotation

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenRecord.h"

namespace engine::tweenmath {

// A decaying sine with `oscillations` full swings over t; the swings back past the
// start are scaled by `elasticity`. 0 at both ends.
float PunchWave(float t, float oscillations, float elasticity);

// The offset of a shake at t: straight moves between the shake's points, the first
// and last of which are zero.
glm::vec3 ShakeOffset(const ShakeMotion& shake, float t);

// Height of the jump arcs at t, as a fraction of the jump power: `count` parabolas
// that touch down at the start, between jumps and at the end.
float JumpArc(float t, int count);

// The rotation that looks from `from` at `point`, turning only about the constrained
// axis (the other Euler angles stay those of `start`).
glm::quat LookAtRotation(const glm::vec3& from, const glm::vec3& point, const glm::vec3& up, AxisConstraint constraint,
                         const glm::quat& start);
// `step` applied `times` times (any real number of times).
glm::quat Repeat(const glm::quat& step, float times);

// --- paths. `points` holds the start followed by the waypoints.
int PathSegments(PathType type, std::size_t pointCount);
// Fills `lengths` with the arc length at each sample (constant speed along curves).
void MeasurePath(std::span<const glm::vec3> points, PathType type, int resolution, std::vector<float>& lengths);
glm::vec3 PathPosition(std::span<const glm::vec3> points, std::span<const float> lengths, PathType type, int resolution,
                       float t);
// The rotation that faces `direction` in a path mode (identity-free: Ignore returns `current`).
glm::quat PathFacing(PathMode mode, const glm::vec3& direction, const glm::quat& current);

}  // namespace engine::tweenmath
