/*
 * Places UI elements on the screen from their anchors, pivot and size delta. Frame climbs to the
 * nearest ancestor that has a Canvas or a RectTransform, asks it for its frame, and LayoutIn then
 * sets the element inside that frame as the recursion unwinds. Nothing is kept between calls, so
 * each one works out the whole chain again. The check registered with the type finds a scene
 * element without a Canvas at validation, before Frame could throw for it.
 */
#include "engine/ui/RectTransform.h"

#include <stdexcept>

#include "engine/content/Prototype.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UiFrame::ScreenRect() const {
    // A negative scale swaps the corners, so they are sorted again; Rect::Contains would otherwise
    // reject every point.
    glm::vec2 a = origin + rect.min * scale, b = origin + rect.max * scale;
    return {glm::min(a, b), glm::max(a, b)};
}

UiFrame RectTransform::LayoutIn(const UiFrame& parent) const {
    glm::vec2 parentSize = parent.rect.Size();
    glm::vec2 low = parent.rect.min + parentSize * anchorMin;
    glm::vec2 high = parent.rect.min + parentSize * anchorMax;
    // In a parent 1000 wide starting at 0, both anchors at 0.5 give low = high = 500, so a size
    // delta of 100 is the full width; anchors 0 and 1 with a delta of -20 give 980.
    glm::vec2 size = high - low + sizeDelta;
    glm::vec2 pivotInParent = glm::mix(low, high, pivot) + anchoredPosition;
    glm::vec2 localScale{GetTransform().LocalScale()};
    // The pivot is the origin of the element's own coordinates: width 100 and pivot 0.5 span -50
    // to 50. Local scale therefore leaves the pivot's screen position alone.
    return {Rect{-size * pivot, size * (1.0f - pivot)}, parent.origin + pivotInParent * parent.scale,
            parent.scale * localScale};
}

UiFrame RectTransform::Frame(glm::vec2 screenSize) const {
    // On an object that carries a Canvas, the canvas decides the frame and this component's own
    // fields are not read.
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) return canvas->Frame(screenSize);
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        const GameObject& g = t->GetGameObject();
        if (const Canvas* canvas = g.GetComponent<Canvas>()) return LayoutIn(canvas->Frame(screenSize));
        if (const RectTransform* parent = g.GetComponent<RectTransform>()) return LayoutIn(parent->Frame(screenSize));
    }
    throw std::logic_error("UI element '" + GetGameObject().Name() + "' is not under a Canvas");
}

Rect RectTransform::ScreenRect(glm::vec2 screenSize) const { return Frame(screenSize).ScreenRect(); }

namespace {

bool UnderCanvas(const Prototype& objects, int object) {
    // Starts at the object itself, so an element carrying the Canvas passes; a negative parent
    // index ends the climb.
    for (int at = object; at >= 0; at = objects.objects[static_cast<std::size_t>(at)].parent)
        if (objects.ComponentOn<Canvas>(at)) return true;
    return false;
}

// A scene's UI element outside every Canvas is never drawn or touched (UiSystem walks the
// canvases), and asking for its place (Frame) stops the game. A template's copies may yet
// go under a canvas, so only scenes are held to it.
void CheckUnderCanvas(const RectTransform& rect, ValidationContext& v) {
    const Prototype* objects = v.Objects();
    if (!objects || !v.InScene()) return;
    const int object = objects->ObjectOf(rect);
    if (object >= 0 && !UnderCanvas(*objects, object))
        v.Error("", "UI element '" + objects->objects[static_cast<std::size_t>(object)].name +
                        "' is not under a Canvas: it would never be drawn or touched");
}

}  // namespace

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Base<Component>()
        .Component()
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Validate(CheckUnderCanvas);
}

}  // namespace engine
