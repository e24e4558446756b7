#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void WalkObject(GameObject& object, const UiFrame& parent,
                const std::function<void(GameObject&, const UiFrame&)>& visit) {
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    UiFrame frame = rect ? rect->LayoutIn(parent) : parent;
    if (rect) visit(object, frame);
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& c = child->GetGameObject();
        if (c.GetComponent<Canvas>()) continue;  // a canvas of its own, walked in its turn
        WalkObject(c, frame, visit);
    }
}

Button* LiveButtonOf(GameObject& object) {
    for (Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Button* b = t->GetGameObject().GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) { _canvases.emplace_back(canvas); }

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return c.Get() == &canvas || !c; });
}

void UiSystem::Walk(const std::function<void(const Visit&)>& visit) const {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& c : _canvases)
        if (Canvas* canvas = c.Get()) canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        GameObject& root = canvas->GetGameObject();
        UiFrame frame = canvas->Frame(_screenSize);
        visit({root, frame.ScreenRect(), frame.scale.y});
        for (Transform* child : root.GetTransform().Children()) {
            GameObject& c = child->GetGameObject();
            if (c.GetComponent<Canvas>()) continue;
            WalkObject(c, frame, [&](GameObject& g, const UiFrame& f) { visit({g, f.ScreenRect(), f.scale.y}); });
        }
    }
}

Graphic* UiSystem::ControlAt(glm::vec2 screenPoint) const {
    Graphic* top = nullptr;
    Walk([&](const Visit& v) {
        Graphic* g = v.object.GetComponent<Graphic>();
        if (g && g->enabled && g->raycastTarget && v.screenRect.Contains(screenPoint)) top = g;
    });
    return top;
}

bool UiSystem::IsPointerOverUI(glm::vec2 screenPoint) const { return ControlAt(screenPoint) != nullptr; }

Button* UiSystem::ButtonAt(glm::vec2 screenPoint) const {
    Graphic* control = ControlAt(screenPoint);
    return control ? LiveButtonOf(control->GetGameObject()) : nullptr;
}

void UiSystem::PointerDown(int pointerId, glm::vec2 screenPoint) {
    if (_pressed.contains(pointerId)) PointerUp(pointerId, screenPoint);  // a down we never saw go up
    Button* button = ButtonAt(screenPoint);
    if (!button) return;
    _pressed[pointerId] = Ref<Button>(*button);
    ++button->_pointersDown;
    const Ref<Button> pressed(*button);
    button->onPress.Invoke();
    // The press may have switched the button off or destroyed it.
    if (Button* still = pressed.Get(); still && still->interactable) ButtonPressed.Raise(*still);
}

void UiSystem::PointerUp(int pointerId, glm::vec2 screenPoint) {
    auto it = _pressed.find(pointerId);
    if (it == _pressed.end()) return;
    Ref<Button> pressed = it->second;
    _pressed.erase(it);
    Button* button = pressed.Get();
    if (!button || !button->IsActiveAndEnabled()) return;
    if (button->_pointersDown > 0) --button->_pointersDown;
    button->onRelease.Invoke();
    // The release may have switched the button off or destroyed it.
    button = pressed.Get();
    if (button && button->IsActiveAndEnabled() && button->interactable && ButtonAt(screenPoint) == button)
        button->onClick.Invoke();
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> items;
    Walk([&](const Visit& v) {
        if (Graphic* g = v.object.GetComponent<Graphic>(); g && g->enabled) {
            Color color = g->color;
            for (Transform* t = &v.object.GetTransform(); t; t = t->Parent())
                if (Button* b = t->GetGameObject().GetComponent<Button>(); b && b->TargetGraphic() == g) {
                    color *= b->CurrentTint();
                    break;
                }
            items.push_back({g, nullptr, v.screenRect, color, v.scale});
        }
        if (TextLabel* label = v.object.GetComponent<TextLabel>(); label && label->enabled)
            items.push_back({nullptr, label, v.screenRect, label->color, v.scale});
    });
    return items;
}

}  // namespace engine
