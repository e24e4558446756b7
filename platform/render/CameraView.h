// CameraView: the view and projection a frame is drawn with, and where the eye is.
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct CameraView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};

    // A perspective camera at `eye` looking at `target` (y up); fov in degrees.
    static CameraView LookAt(glm::vec3 eye, glm::vec3 target, float fovYDegrees, float aspect, float nearPlane = 0.1f,
                             float farPlane = 500.0f);
};

}  // namespace platform
