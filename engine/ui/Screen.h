// Screen: the size in pixels the world is shown at. Whatever shows a world (the window,
// the browser's canvas, a headless run, a benchmark) tells it once per frame, before the
// tick, so input, layout and the cameras' screen points all see the size the frame is
// drawn at. It sets every camera's pixel size and the UI's screen (UiSystem).
// Depends on: engine/render (Camera), engine/ui (UiSystem), GLM.
#pragma once
#include <glm/vec2.hpp>

namespace engine {

class World;

class Screen {
public:
    Screen() = delete;

    // An empty size (a minimised window) changes nothing: the last real size stays.
    static void SetSize(World& world, glm::ivec2 size);
};

}  // namespace engine
