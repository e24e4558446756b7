// Camera: what the player sees, from the object's placement looking along its +Z.
//
// Screen points are in pixels of the camera's viewport with (0, 0) at the BOTTOM left and
// y growing upwards, the way finger reports give them; (pixelWidth, pixelHeight) is the top
// right. The front end sets the viewport size when the window changes.
//
// ViewMatrix maps the world into OpenGL eye space (x right, y up, looking down -Z) and
// ProjectionMatrix into OpenGL clip space (depth -1 to 1), so a renderer uses them as they
// are. The main camera is the first enabled camera tagged "MainCamera" (Camera::Main).
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/Ray.h"
#include "engine/render/Color.h"

namespace engine {

class World;
template <class T>
class TypeBuilder;

enum class CameraClearFlags { Skybox, SolidColor };

class Camera final : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60;  // vertical, degrees (perspective)
    // The narrowest the view may be across, degrees (perspective; 0: no floor). On a
    // screen taller than the scene was framed for, a fixed vertical angle crops the sides;
    // with a floor the vertical angle widens instead, so what is framed across stays in.
    float minHorizontalFieldOfView = 0;
    float orthographicSize = 5;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int pixelWidth = 1080;
    int pixelHeight = 1920;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // cameras draw in increasing depth

    float Aspect() const;
    // The vertical angle the view really has, degrees: fieldOfView, widened as far as the
    // horizontal floor needs on this viewport's aspect.
    float VerticalFieldOfView() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // The ray from the near plane through a screen point (y up from the bottom).
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // Pixels (y up from the bottom) and, in z, the distance in front of the camera along
    // its forward axis; z <= 0 means behind the camera, where x and y mean nothing.
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The inverse: a screen point at z world units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main(World& world);
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras(World& world);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& type);

private:
    glm::vec2 ScreenToNdc(glm::vec2 screenPoint) const;
    // Camera-space point (+Z forward) of a screen point at `distance` in front.
    glm::vec3 ScreenToLocal(glm::vec2 screenPoint, float distance) const;
};

}  // namespace engine
