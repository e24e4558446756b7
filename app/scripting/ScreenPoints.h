// ScreenPoints: where a script, or a test driving the page, touches the screen by name: a
// scene object where the main camera sees it, or the centre of a UI element. Drawable
// pixels from the bottom left, y up. Both throw TargetError naming what is missing.
#pragma once
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

namespace engine {
class World;
}

namespace scripting {

class TargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

glm::vec2 ObjectScreenPoint(engine::World& world, const std::string& objectName);
glm::vec2 UiElementCentre(engine::World& world, const std::string& elementName);

}  // namespace scripting
