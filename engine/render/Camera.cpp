/*
 * Converts between world, camera and screen space, and keeps a list of the enabled cameras of each
 * world. The projection and the point conversions share Aspect and VerticalFieldOfView, so a
 * picked point agrees with what is drawn there. OnEnable and OnDisable edit the list and reset its
 * stamp, which makes the next call of Main search again.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The enabled cameras of a world, so the main camera is found without a scene walk.
struct CameraList {
    explicit CameraList(World&) {}
    std::vector<Camera*> cameras;
    // The main camera as last found: valid while no camera came or went and no tag changed
    // (many behaviours ask every frame).
    Camera* main = nullptr;
    std::uint64_t mainTagStamp = 0;  // 0: to be found again
};

// Leaves out the object's scale, which would otherwise stretch the view; the point conversions
// below use position and rotation alone as well.
glm::mat4 RigidPlacement(const Transform& t) {
    return glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
}

}  // namespace

float Camera::Aspect() const {
    // A viewport without height gives 1 instead of a division by zero.
    return pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
}

float Camera::VerticalFieldOfView() const {
    if (minHorizontalFieldOfView <= 0) return fieldOfView;
    // The tangent of half the horizontal angle, divided by the aspect, is the tangent of half the
    // vertical one. A floor of 60 degrees at 1080 by 1920 gives 0.577 / 0.5625 = 1.026, so about
    // 91.5 degrees, which wins over a fieldOfView of 60.
    float floor = 2 * std::atan(std::tan(glm::radians(minHorizontalFieldOfView) / 2) / Aspect());
    return std::max(fieldOfView, glm::degrees(floor));
}

glm::mat4 Camera::ViewMatrix() const {
    // The engine looks along +Z; OpenGL eye space looks along -Z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(RigidPlacement(GetTransform()));
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(VerticalFieldOfView()), aspect, nearClipPlane, farClipPlane);
}

glm::vec2 Camera::ScreenToNdc(glm::vec2 screenPoint) const {
    return {2 * screenPoint.x / static_cast<float>(pixelWidth) - 1,
            2 * screenPoint.y / static_cast<float>(pixelHeight) - 1};
}

glm::vec3 Camera::ScreenToLocal(glm::vec2 screenPoint, float distance) const {
    glm::vec2 ndc = ScreenToNdc(screenPoint);
    // Half the view's height at this distance: constant when orthographic, growing with distance
    // in perspective. At 60 degrees and a distance of 10 it is 0.577 * 10 = 5.77.
    float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(VerticalFieldOfView()) / 2) * distance;
    return {ndc.x * halfHeight * Aspect(), ndc.y * halfHeight, distance};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const Transform& t = GetTransform();
    glm::vec3 onNear = ScreenToLocal(screenPoint, nearClipPlane);
    // Perspective rays spread from the camera's position, so the near-plane point, being relative
    // to that position, also gives the direction. Orthographic rays all run along forward.
    glm::vec3 direction = orthographic ? glm::vec3(0, 0, 1) : glm::normalize(onNear);
    return {t.Position() + t.Rotation() * onNear, t.Rotation() * direction};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const Transform& t = GetTransform();
    glm::vec3 local = glm::inverse(t.Rotation()) * (worldPoint - t.Position());
    // The steps of ScreenToLocal backwards. In perspective this is 0 at a local.z of 0, and the
    // divisions below then give no usable x and y, so z has to be checked first.
    float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(VerticalFieldOfView()) / 2) * local.z;
    glm::vec2 ndc{local.x / (halfHeight * Aspect()), local.y / halfHeight};
    return {(ndc.x + 1) / 2 * static_cast<float>(pixelWidth), (ndc.y + 1) / 2 * static_cast<float>(pixelHeight),
            local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * ScreenToLocal({screenPoint.x, screenPoint.y}, screenPoint.z);
}

Camera* Camera::Main(World& world) {
    CameraList& list = world.Get<CameraList>();
    // A null result is cached too, so a world without a tagged camera is not searched again until
    // a tag changes or a camera comes or goes.
    if (list.mainTagStamp == GameObject::TagStamp()) return list.main;
    list.main = nullptr;
    for (Camera* c : list.cameras)
        if (c->GetGameObject().CompareTag(MainCameraTag)) {
            list.main = c;
            break;
        }
    list.mainTagStamp = GameObject::TagStamp();
    return list.main;
}

const std::vector<Camera*>& Camera::AllCameras(World& world) { return world.Get<CameraList>().cameras; }

void Camera::OnEnable() {
    CameraList& list = GetWorld().Get<CameraList>();
    list.cameras.push_back(this);
    list.mainTagStamp = 0;
}

void Camera::OnDisable() {
    CameraList& list = GetWorld().Get<CameraList>();
    std::erase(list.cameras, this);
    // Without this reset, Main could go on returning this camera after it has left the list.
    list.mainTagStamp = 0;
}

// The viewport size is the window's, set by the front end, so it is not authored.
void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
}

}  // namespace engine
