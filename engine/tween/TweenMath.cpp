/*
 * Computes the curves that tweens follow: punch waves, shakes, jump arcs, look-at and path
 * rotations, and positions along paths. The functions keep no state, so the same arguments give
 * the same result and a tween can be evaluated at any time in any order. Shakes get their
 * randomness by hashing the seed with a draw number. Paths take two steps: MeasurePath fills a
 * table of lengths, then PathPosition reads it, and both need the same points, type and
 * resolution.
 */
#include "engine/tween/TweenMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"

namespace engine::tweenmath {
namespace {

// A well-mixed 32-bit hash of (seed, n): the shake's random numbers.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t n) {
    // Unsigned arithmetic wraps on overflow, which the mixing relies on.
    std::uint32_t h = seed ^ (n * 0x9E3779B9u + 0x7F4A7C15u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}
// The top 24 bits fit a float exactly, so the result runs from 0 up to but never reaching 1.
float Unit(std::uint32_t seed, std::uint32_t n) { return float(Mix(seed, n) >> 8) * (1.0f / 16777216.0f); }

// Draw n uses the numbers 2n and 2n+1, so neighbouring draws share none. Picking z evenly and then
// the angle spreads the directions evenly over the sphere.
glm::vec3 RandomDirection(std::uint32_t seed, std::uint32_t n, bool planar) {
    float angle = Unit(seed, 2 * n) * glm::two_pi<float>();
    if (planar) return {std::cos(angle), std::sin(angle), 0};
    float z = Unit(seed, 2 * n + 1) * 2 - 1;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    // Crosses with the x axis unless v lies close to it, because the cross product of nearly
    // parallel vectors is too short to normalize.
    glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

glm::vec3 TurnAxis(const glm::vec3& base, std::uint32_t seed, std::uint32_t n, bool planar) {
    if (planar) return {0, 0, 1};
    glm::vec3 axis = glm::cross(base, RandomDirection(seed, n, false));
    // A random direction almost parallel to the base gives no usable axis, so any perpendicular
    // one serves.
    return glm::dot(axis, axis) > 1e-8f ? glm::normalize(axis) : AnyPerpendicular(base);
}

// The line the shake swings along: a random direction within the axes that have strength.
glm::vec3 ShakeBase(const ShakeMotion& s) {
    // Scaling by the strength removes unused axes: a strength of (3, 0, 0) leaves only x, whatever
    // the random direction.
    glm::vec3 b = glm::abs(s.strength) * RandomDirection(s.seed, 0, s.planar);
    // The random direction may have almost nothing along the strong axes; the strength itself then
    // gives the line.
    if (glm::dot(b, b) < 1e-12f) b = glm::abs(s.strength);
    if (glm::dot(b, b) < 1e-12f) return {0, 0, 0};
    return glm::normalize(b);
}

// Point k of a shake (1 to steps-1): alternately on either side of the base line,
// turned away from it by up to the randomness, shrinking when it fades out.
glm::vec3 ShakePoint(const ShakeMotion& s, int k) {
    // The first and last points are zero, so the shake begins and ends at rest.
    if (k <= 0 || k >= s.steps) return {0, 0, 0};
    glm::vec3 base = ShakeBase(s);
    const float side = (k % 2 == 1) ? 1.0f : -1.0f;
    const auto n = static_cast<std::uint32_t>(k);
    float degrees;
    glm::vec3 axis;
    if (s.mode == ShakeRandomnessMode::Harmonic) {
        // Harmonic turns by half the randomness about one fixed axis, switching sign with the
        // side: 90 gives +45 at odd points and -45 at even ones. The other mode draws a new angle
        // and axis for each point.
        degrees = 0.5f * s.randomness * side;
        axis = TurnAxis(base, s.seed, 1, s.planar);
    } else {
        degrees = s.randomness * Unit(s.seed, 1000 + n);
        axis = TurnAxis(base, s.seed, 2000 + n, s.planar);
    }
    glm::vec3 direction = side * (glm::angleAxis(glm::radians(degrees), axis) * base);
    // With 5 steps the fade is 4/4 at point 1 and 1/4 at point 4.
    float fade = s.fadeOut ? float(s.steps - k) / float(s.steps - 1) : 1.0f;
    return direction * glm::abs(s.strength) * fade;
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float u) {
    float v = 1 - u;
    return v * v * v * a + 3 * v * v * u * b + 3 * v * u * u * c + u * u * u * d;
}

glm::vec3 SegmentPoint(std::span<const glm::vec3> p, PathType type, int segment, float u) {
    const auto n = static_cast<int>(p.size());
    const auto at = [&](int i) { return p[static_cast<std::size_t>(i)]; };
    switch (type) {
        case PathType::CatmullRom: {
            // The curve's ends continue the first and last segments straight on.
            glm::vec3 before = segment > 0 ? at(segment - 1) : 2.0f * at(0) - at(1);
            glm::vec3 after = segment + 2 < n ? at(segment + 2) : 2.0f * at(n - 1) - at(n - 2);
            return CatmullRom(before, at(segment), at(segment + 1), after, u);
        }
        case PathType::CubicBezier: {
            // Neighbouring segments share an end point: segment 0 uses points 0 to 3, segment 1
            // points 3 to 6.
            int i = 3 * segment;
            return Bezier(at(i), at(i + 1), at(i + 2), at(i + 3), u);
        }
        case PathType::Linear:
            break;
    }
    return glm::mix(at(segment), at(segment + 1), u);
}

// A straight segment is measured exactly by its two ends, so one sample is enough.
int SamplesPerSegment(PathType type, int resolution) { return type == PathType::Linear ? 1 : std::max(1, resolution); }

}  // namespace

// With 2 oscillations and elasticity 0.5, t = 0.125 gives 1 * 0.875 = 0.875, and t = 0.375 gives
// -0.5 * 0.625 = -0.3125. Elasticity 0 removes the swings to the negative side.
float PunchWave(float t, float oscillations, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float s = std::sin(glm::two_pi<float>() * oscillations * t);
    if (s < 0) s *= elasticity;
    return s * (1 - t);
}

glm::vec3 ShakeOffset(const ShakeMotion& s, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float x = t * float(s.steps);
    // At t = 1 x equals steps; the limit keeps k on the last step, where the mix ends on the zero
    // point.
    int k = std::min(static_cast<int>(x), s.steps - 1);
    return glm::mix(ShakePoint(s, k), ShakePoint(s, k + 1), x - float(k));
}

float JumpArc(float t, int count) {
    if (count <= 0) return 0;
    t = std::clamp(t, 0.0f, 1.0f);
    float x = t * float(count);
    float f = x - std::floor(x);
    // A parabola that is 0 at each landing and 1 at mid-jump: with 2 jumps, t = 0.25 is a peak and
    // t = 0.5 a landing.
    return 4 * f * (1 - f);
}

glm::quat LookAtRotation(const glm::vec3& from, const glm::vec3& point, const glm::vec3& up, AxisConstraint constraint,
                         const glm::quat& start) {
    glm::vec3 direction = point - from;
    // A point at the object's own position gives no direction, so the start rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return start;
    glm::quat look = LookRotation(direction, up);
    if (constraint != AxisConstraint::X && constraint != AxisConstraint::Y && constraint != AxisConstraint::Z)
        return look;
    // A single-axis constraint takes that one Euler angle from the look rotation and the other two
    // from the start.
    glm::vec3 e = EulerFromQuat(look);
    glm::vec3 s = EulerFromQuat(start);
    if (constraint == AxisConstraint::X) return QuatFromEuler({e.x, s.y, s.z});
    if (constraint == AxisConstraint::Y) return QuatFromEuler({s.x, e.y, s.z});
    return QuatFromEuler({s.x, s.y, e.z});
}

glm::quat Repeat(const glm::quat& step, float times) {
    if (times == 0) return {1, 0, 0, 0};
    // q and -q are the same rotation; a non-negative w selects the turn of at most 180 degrees.
    // Scaling the angle then allows totals beyond that: 90 degrees taken 3 times is 270.
    glm::quat q = step.w < 0 ? -step : step;
    float angle = glm::angle(q);
    // The axis of a turn this small is unreliable, so it counts as none.
    if (angle < 1e-6f) return {1, 0, 0, 0};
    return glm::angleAxis(angle * times, glm::axis(q));
}

// Seven points make 2 cubic segments, or 6 of the other types.
int PathSegments(PathType type, std::size_t pointCount) {
    if (pointCount < 2) return 0;
    const auto n = static_cast<int>(pointCount);
    return type == PathType::CubicBezier ? (n - 1) / 3 : n - 1;
}

void MeasurePath(std::span<const glm::vec3> points, PathType type, int resolution, std::vector<float>& lengths) {
    const int segments = PathSegments(type, points.size());
    const int samples = SamplesPerSegment(type, resolution);
    // Entry i is the distance travelled up to sample i, with entry 0 at zero. Two segments of 10
    // samples make 21 entries, and a path without segments still gets one.
    lengths.assign(static_cast<std::size_t>(segments) * static_cast<std::size_t>(samples) + 1, 0.0f);
    if (segments == 0) return;
    glm::vec3 previous = points[0];
    std::size_t i = 1;
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= samples; ++k, ++i) {
            glm::vec3 p = SegmentPoint(points, type, s, float(k) / float(samples));
            lengths[i] = lengths[i - 1] + glm::distance(previous, p);
            previous = p;
        }
}

// Maps t to distance instead of to the curve parameter, so equal steps of t cover about equal
// lengths. On a linear path with lengths 0, 1, 4, t = 0.5 is distance 2, which lies a third of the
// way into the second segment.
glm::vec3 PathPosition(std::span<const glm::vec3> points, std::span<const float> lengths, PathType type, int resolution,
                       float t) {
    const int segments = PathSegments(type, points.size());
    if (segments == 0) return points.empty() ? glm::vec3(0) : points[0];
    const int samples = SamplesPerSegment(type, resolution);
    const int sampleCount = segments * samples;
    t = std::clamp(t, 0.0f, 1.0f);
    float sample;  // position in samples, from 0 to sampleCount
    const float total = lengths.back();
    // When all samples coincide there is no length to divide by, so t is spread evenly over them.
    if (total <= 0) {
        sample = t * float(sampleCount);
    } else {
        const float s = t * total;
        auto it = std::upper_bound(lengths.begin(), lengths.end(), s);
        // At the full length upper_bound returns the end; the clamp keeps j on the last interval,
        // so lengths[j + 1] exists.
        int j = std::clamp(static_cast<int>(it - lengths.begin()) - 1, 0, sampleCount - 1);
        const auto uj = static_cast<std::size_t>(j);
        float span = lengths[uj + 1] - lengths[uj];
        sample = float(j) + (span > 0 ? (s - lengths[uj]) / span : 0.0f);
    }
    // Likewise the end of the path becomes u = 1 on the last segment, not u = 0 on one past it.
    int segment = std::min(static_cast<int>(sample / float(samples)), segments - 1);
    float u = sample / float(samples) - float(segment);
    return SegmentPoint(points, type, segment, std::clamp(u, 0.0f, 1.0f));
}

glm::quat PathFacing(PathMode mode, const glm::vec3& direction, const glm::quat& current) {
    if (glm::dot(direction, direction) < 1e-12f) return current;
    switch (mode) {
        case PathMode::Full3D:
            return LookRotation(direction, {0, 1, 0});
        case PathMode::TopDown2D:
            if (direction.x == 0 && direction.z == 0) return current;
            // Turns about y only: moving along +z gives 0 and along +x 90 degrees. Purely vertical
            // movement has no heading and keeps the current rotation.
            return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
        case PathMode::Sidescroller2D:
            if (direction.x == 0 && direction.y == 0) return current;
            // Turns about z only, with +x as 0 and +y as 90 degrees.
            return glm::angleAxis(std::atan2(direction.y, direction.x), glm::vec3(0, 0, 1));
        case PathMode::Ignore:
            break;
    }
    return current;
}

}  // namespace engine::tweenmath
