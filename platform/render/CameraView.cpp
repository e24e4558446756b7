/*
 * Builds a perspective camera's two matrices and stores the eye beside them.
 */
#include "platform/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

CameraView CameraView::LookAt(glm::vec3 eye, glm::vec3 target, float fovYDegrees, float aspect, float nearPlane,
                              float farPlane) {
    CameraView camera;
    // The line of sight must not be vertical or of zero length, or no sideways axis exists.
    camera.view = glm::lookAt(eye, target, {0, 1, 0});
    camera.projection = glm::perspective(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
    camera.position = eye;
    return camera;
}

}  // namespace platform
