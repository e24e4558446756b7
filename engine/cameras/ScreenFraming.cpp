#include "engine/cameras/ScreenFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/cameras/VirtualCamera.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/SameBits.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// The camera offset along one screen axis and the depth that fit every point between the
// two edges at slopes `low` and `high` (low < high) of that axis: the nearest depth from
// which the points' spread just fits, and the one offset that fits from there. The band
// need not hold the view's centre: a margin past it frames the region to one side.
struct AxisFit {
    float offset;
    float depth;
};

AxisFit FitAxis(const std::vector<glm::vec2>& points, float low, float high) {
    // A point (s along the axis, d along the view) is inside when, from a camera at
    // (offset, depth), low * (d - depth) <= s - offset <= high * (d - depth): the offset
    // lies between s - high * (d - depth) and s - low * (d - depth) for every point, and
    // the camera can come on until those two bounds meet.
    float mostHigh = std::numeric_limits<float>::lowest(), leastLow = std::numeric_limits<float>::max();
    for (glm::vec2 p : points) {
        mostHigh = std::max(mostHigh, p.x - high * p.y);
        leastLow = std::min(leastLow, p.x - low * p.y);
    }
    const float depth = (leastLow - mostHigh) / (high - low);
    return {mostHigh + high * depth, depth};
}

// From a camera at `depth`, which the other axis may have set further back than this
// axis needs, the offset that keeps every point inside with as much room at one edge as
// at the other: the region sits midway in its band, not against one edge of it. Between
// the least and the most offset that keep the points inside, where the nearer edge's room
// turns from the low side to the high one (it only grows on one side as the offset moves).
float CentredOffset(const std::vector<glm::vec2>& points, float low, float high, float depth) {
    float least = std::numeric_limits<float>::lowest(), most = std::numeric_limits<float>::max();
    for (glm::vec2 p : points) {
        least = std::max(least, p.x - high * (p.y - depth));
        most = std::min(most, p.x - low * (p.y - depth));
    }
    if (!(least < most)) return (least + most) / 2;  // no room: the one offset that fits
    auto lowSideHasMore = [&](float offset) {
        float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
        for (glm::vec2 p : points) {
            const float slope = (p.x - offset) / (p.y - depth);
            lowest = std::min(lowest, slope);
            highest = std::max(highest, slope);
        }
        return lowest - low > high - highest;
    };
    for (int step = 0; step < 40; ++step) {
        const float middle = (least + most) / 2;
        (lowSideHasMore(middle) ? least : most) = middle;
    }
    return (least + most) / 2;
}

}  // namespace

FramingShape ScreenFraming::ShapeFor(float aspect) const {
    if (_shapes.empty()) return {};
    if (aspect <= _shapes.front().aspect) return _shapes.front();
    if (aspect >= _shapes.back().aspect) return _shapes.back();
    for (std::size_t i = 1; i < _shapes.size(); ++i) {
        const FramingShape& lo = _shapes[i - 1];
        const FramingShape& hi = _shapes[i];
        if (aspect > hi.aspect) continue;
        // Blended by the logarithm of the aspect, so 1:2 and 2:1 sit equally far from square.
        float t = (std::log(aspect) - std::log(lo.aspect)) / (std::log(hi.aspect) - std::log(lo.aspect));
        FramingShape blend;
        blend.aspect = aspect;
        blend.pitch = lo.pitch + (hi.pitch - lo.pitch) * t;
        blend.fieldOfView = lo.fieldOfView + (hi.fieldOfView - lo.fieldOfView) * t;
        blend.yaw = lo.yaw + (hi.yaw - lo.yaw) * t;
        blend.margins = lo.margins + (hi.margins - lo.margins) * t;
        return blend;
    }
    return _shapes.back();
}

FramingPose ScreenFraming::Solve(float aspect) const {
    FramingShape shape = ShapeFor(aspect);
    FramingPose pose;
    pose.eulerAngles = {shape.pitch, _yaw + shape.yaw, 0};
    pose.fieldOfView = shape.fieldOfView;
    glm::quat turn = QuatFromEuler(pose.eulerAngles);
    glm::vec3 right = turn * glm::vec3(1, 0, 0), up = turn * glm::vec3(0, 1, 0), forward = turn * glm::vec3(0, 0, 1);
    float tanY = std::tan(glm::radians(shape.fieldOfView) / 2), tanX = tanY * aspect;
    std::vector<glm::vec2> across, upwards;
    for (const glm::vec3& p : _area) {
        float depth = glm::dot(p, forward);
        across.push_back({glm::dot(p, right), depth});
        upwards.push_back({glm::dot(p, up), depth});
    }
    if (_area.empty()) return pose;
    const glm::vec4& m = shape.margins;
    const float left = -(1 - m.x) * tanX, rightEdge = (1 - m.y) * tanX, bottom = -(1 - m.z) * tanY,
                top = (1 - m.w) * tanY;
    const float depth = std::min(FitAxis(across, left, rightEdge).depth, FitAxis(upwards, bottom, top).depth);
    pose.position = right * CentredOffset(across, left, rightEdge, depth) +
                    up * CentredOffset(upwards, bottom, top, depth) + forward * depth;
    return pose;
}

void ScreenFraming::SetArea(std::vector<glm::vec3> area) {
    _area = std::move(area);
    _solved = false;
}

void ScreenFraming::SetShapes(std::vector<FramingShape> shapes) {
    _shapes = std::move(shapes);
    _solved = false;
}

void ScreenFraming::SetYaw(float yaw) {
    _yaw = yaw;
    _solved = false;
}

void ScreenFraming::Update() {
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return;
    // Compared bit for bit: a pose solved from the same bits is the same.
    const float aspect = camera->Aspect();
    if (!_solved || !SameBits(aspect, _solvedAspect)) {
        _pose = Solve(aspect);
        _poseRotation = QuatFromEuler(_pose.eulerAngles);
        _solved = true;
        _solvedAspect = aspect;
        _placed = false;
    }
    Transform& t = GetTransform();
    if (!_placed || t.Version() != _placedVersion) {
        t.SetPosition(_pose.position);
        t.SetRotation(_poseRotation);
        _placed = true;
        _placedVersion = t.Version();
    }
    VirtualCamera* virtualCamera = _virtualCamera.Get();
    if (!virtualCamera) {
        virtualCamera = GetGameObject().GetComponent<VirtualCamera>();
        _virtualCamera = virtualCamera;
    }
    if (virtualCamera) virtualCamera->lens.fieldOfView = _pose.fieldOfView;
}

void FramingShape::Describe(TypeBuilder<FramingShape>& type) {
    type.Record()
        .Field("aspect", &FramingShape::aspect)
        .Field("pitch", &FramingShape::pitch)
        .Field("fieldOfView", &FramingShape::fieldOfView)
        .Field("yaw", &FramingShape::yaw)
        .Field("margins", &FramingShape::margins);
}

void ScreenFraming::Describe(TypeBuilder<ScreenFraming>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("area", &ScreenFraming::_area)
        .Field("shapes", &ScreenFraming::_shapes)
        .Field("yaw", &ScreenFraming::_yaw)
        .Validate([](const ScreenFraming& f, ValidationContext& v) {
            for (std::size_t i = 0; i < f._shapes.size(); ++i) {
                const FramingShape& s = f._shapes[i];
                if (!(s.aspect > 0)) v.Error(fmt::format("shapes/{}/aspect", i), "must be above 0");
                if (!(s.fieldOfView > 1 && s.fieldOfView < 170))
                    v.Error(fmt::format("shapes/{}/fieldOfView", i), "must lie between 1 and 170 degrees");
                if (i > 0 && !(s.aspect > f._shapes[i - 1].aspect))
                    v.Error(fmt::format("shapes/{}/aspect", i), "must be above the aspect before it");
                // A margin may reach past the centre (a region framed to one side), as long
                // as the two of an axis leave a tenth of the half-screen between them.
                for (int side = 0; side < 4; ++side)
                    if (!(s.margins[side] >= 0))
                        v.Error(fmt::format("shapes/{}/margins", i), "each margin must be 0 or more");
                for (int axis = 0; axis < 2; ++axis)
                    if (!(s.margins[2 * axis] + s.margins[2 * axis + 1] <= 1.9f))
                        v.Error(fmt::format("shapes/{}/margins", i),
                                fmt::format("the {} margins must leave a tenth of the half-screen between them "
                                            "(together at most 1.9)",
                                            axis == 0 ? "left and right" : "bottom and top"));
            }
        });
}

}  // namespace engine
