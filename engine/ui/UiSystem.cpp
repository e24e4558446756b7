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

// A template, not a std::function: the hit test runs on every finger report and must not
// allocate.
template <class Visit>
void WalkObject(GameObject& object, const UiFrame& parent, Visit& visit) {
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

template <class Visitor>
void UiSystem::Walk(Visitor&& visit) const {
    _sortedCanvases.clear();
    for (const Ref<Canvas>& c : _canvases)
        if (Canvas* canvas = c.Get()) _sortedCanvases.push_back(canvas);
    // Insertion sort: stable, and unlike std::stable_sort it takes no buffer (a few canvases).
    for (std::size_t i = 1; i < _sortedCanvases.size(); ++i)
        for (std::size_t j = i; j > 0 && _sortedCanvases[j]->sortingOrder < _sortedCanvases[j - 1]->sortingOrder; --j)
            std::swap(_sortedCanvases[j], _sortedCanvases[j - 1]);
    auto visitFrame = [&](GameObject& g, const UiFrame& f) { visit(Visit{g, f.ScreenRect(), f.scale.y}); };
    for (Canvas* canvas : _sortedCanvases) {
        GameObject& root = canvas->GetGameObject();
        UiFrame frame = canvas->Frame(_screenSize);
        visit(Visit{root, frame.ScreenRect(), frame.scale.y});
        for (Transform* child : root.GetTransform().Children()) {
            GameObject& c = child->GetGameObject();
            if (c.GetComponent<Canvas>()) continue;
            WalkObject(c, frame, visitFrame);
        }
    }
}

bool UiSystem::HitNode::Changed() const {
    if (transform->Version() != version) return true;
    if (graphic && (graphic->enabled != graphicEnabled || graphic->raycastTarget != raycastTarget)) return true;
    return rect && (rect->anchoredPosition != anchoredPosition || rect->sizeDelta != sizeDelta ||
                    rect->anchorMin != anchorMin || rect->anchorMax != anchorMax || rect->pivot != pivot);
}

bool UiSystem::HitCanvas::Changed() const {
    return static_cast<int>(canvas->scaleMode) != scaleMode ||
           static_cast<int>(canvas->screenMatchMode) != screenMatchMode || canvas->sortingOrder != sortingOrder ||
           canvas->referenceResolution != referenceResolution || canvas->matchWidthOrHeight != matchWidthOrHeight ||
           canvas->scaleFactor != scaleFactor;
}

// The structure first: a destroyed object or component makes the stamps move before
// any pointer below could dangle.
bool UiSystem::HitTargetsCurrent() const {
    if (_hitStructure != GameObject::StructureStamp() || _hitHierarchy != Transform::HierarchyStamp() ||
        _hitScreenSize != _screenSize || _hitCanvases.size() != _canvases.size())
        return false;
    for (std::size_t i = 0; i < _canvases.size(); ++i)
        if (_canvases[i].Get() != _hitCanvases[i].canvas || (_hitCanvases[i].canvas && _hitCanvases[i].Changed()))
            return false;
    for (const HitNode& node : _hitNodes)
        if (node.Changed()) return false;
    return true;
}

void UiSystem::RebuildHitTargets() const {
    _hitStructure = GameObject::StructureStamp();
    _hitHierarchy = Transform::HierarchyStamp();
    _hitScreenSize = _screenSize;
    _hitCanvases.clear();
    for (const Ref<Canvas>& c : _canvases) {
        const Canvas* canvas = c.Get();
        HitCanvas& h = _hitCanvases.emplace_back(HitCanvas{canvas, 0, 0, 0, {}, 0, 0});
        if (!canvas) continue;
        h.scaleMode = static_cast<int>(canvas->scaleMode);
        h.screenMatchMode = static_cast<int>(canvas->screenMatchMode);
        h.sortingOrder = canvas->sortingOrder;
        h.referenceResolution = canvas->referenceResolution;
        h.matchWidthOrHeight = canvas->matchWidthOrHeight;
        h.scaleFactor = canvas->scaleFactor;
    }
    _hitNodes.clear();
    _hitTargets.clear();
    Walk([&](const Visit& v) {
        Graphic* g = v.object.GetComponent<Graphic>();
        const RectTransform* rect = v.object.GetComponent<Canvas>() ? nullptr : v.object.GetComponent<RectTransform>();
        HitNode node{
            &v.object.GetTransform(), v.object.GetTransform().Version(), rect, {}, {}, {}, {}, {}, g, g && g->enabled,
            g && g->raycastTarget};
        if (rect) {
            node.anchoredPosition = rect->anchoredPosition;
            node.sizeDelta = rect->sizeDelta;
            node.anchorMin = rect->anchorMin;
            node.anchorMax = rect->anchorMax;
            node.pivot = rect->pivot;
        }
        _hitNodes.push_back(node);
        if (g && g->enabled && g->raycastTarget) _hitTargets.push_back({g, v.screenRect});
    });
    std::reverse(_hitTargets.begin(), _hitTargets.end());  // the walk goes back to front
}

const std::vector<UiSystem::HitTarget>& UiSystem::HitTargets() const {
    if (!HitTargetsCurrent()) RebuildHitTargets();
    return _hitTargets;
}

Graphic* UiSystem::ControlAt(glm::vec2 screenPoint) const {
    for (const HitTarget& target : HitTargets())
        if (target.screenRect.Contains(screenPoint)) return target.graphic;
    return nullptr;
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
