/*
 * Looks an object up by name and gives its point on the screen. ObjectScreenPoint projects the
 * object's world position through the main camera; UiElementCentre resolves the RectTransform
 * against the screen size. Each lookup that can come back null is checked before use.
 */
#include "app/scripting/ScreenPoints.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace scripting {

glm::vec2 ObjectScreenPoint(engine::World& world, const std::string& objectName) {
    const engine::GameObject* object = world.FindGameObject(objectName);
    if (!object) throw TargetError(fmt::format("no scene object '{}'", objectName));
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) throw TargetError(fmt::format("'@{}' needs a main camera (tagged MainCamera)", objectName));
    return glm::vec2(camera->WorldToScreenPoint(object->GetTransform().Position()));
}

glm::vec2 UiElementCentre(engine::World& world, const std::string& elementName) {
    const engine::GameObject* object = world.FindGameObject(elementName);
    if (!object) throw TargetError(fmt::format("no button '{}'", elementName));
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) throw TargetError(fmt::format("'{}' is no UI element (it has no RectTransform)", elementName));
    // The screen size is read at the time of the call, so a point kept across a resize may be
    // stale; ask again.
    return rect->ScreenRect(world.Get<engine::UiSystem>().ScreenSize()).Center();
}

}  // namespace scripting
