/*
 * Hands one pixel size to the world's cameras and its UiSystem together, so that camera views and
 * UI layout work from the same dimensions.
 */
#include "engine/ui/Screen.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Screen::SetSize(World& world, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return;  // minimised: keep the last real size
    for (Camera* camera : Camera::AllCameras(world)) {
        camera->pixelWidth = size.x;
        camera->pixelHeight = size.y;
    }
    world.Get<UiSystem>().SetScreenSize(glm::vec2(size));
}

}  // namespace engine
