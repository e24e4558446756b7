#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SameBits.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// A template, not a std::function: the hit test runs on every finger report and must not
// allocate.
// `parentIndex` numbers the visit whose frame `parent` is; `next` the next visit.
template <class Visit>
void WalkObject(GameObject& object, const UiFrame& parent, int parentIndex, int& next, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    const RectTransform* rect = object.GetComponent<RectTransform>();
    UiFrame frame = rect ? rect->LayoutIn(parent) : parent;
    int index = parentIndex;
    if (rect) {
        index = next++;
        visit(object, frame, parentIndex);
    }
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& c = child->GetGameObject();
        if (c.GetComponent<Canvas>()) continue;  // a canvas of its own, walked in its turn
        WalkObject(c, frame, index, next, visit);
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
    auto visitFrame = [&](GameObject& g, const UiFrame& f, int parent) { visit(Visit{g, f, parent}); };
    int next = 0;
    for (Canvas* canvas : _sortedCanvases) {
        GameObject& root = canvas->GetGameObject();
        UiFrame frame = canvas->Frame(_screenSize);
        const int rootIndex = next++;
        visit(Visit{root, frame, -1});
        for (Transform* child : root.GetTransform().Children()) {
            GameObject& c = child->GetGameObject();
            if (c.GetComponent<Canvas>()) continue;
            WalkObject(c, frame, rootIndex, next, visitFrame);
        }
    }
}

// Position and rotation play no part in the layout.
UiSystem::LayoutInputs UiSystem::HitNode::CurrentInputs() const {
    return {rect->anchoredPosition, rect->sizeDelta, rect->anchorMin,
            rect->anchorMax,        rect->pivot,     glm::vec2(transform->LocalScale())};
}

bool UiSystem::HitCanvas::Changed() const {
    return static_cast<int>(canvas->scaleMode) != scaleMode ||
           static_cast<int>(canvas->screenMatchMode) != screenMatchMode || canvas->sortingOrder != sortingOrder ||
           canvas->referenceResolution != referenceResolution || canvas->matchWidthOrHeight != matchWidthOrHeight ||
           canvas->scaleFactor != scaleFactor;
}

// The structure first: a destroyed object or component makes the stamps move before
// any pointer below could dangle.
bool UiSystem::HitStructureCurrent() const {
    if (_hitStructure != GameObject::StructureStamp() || _hitHierarchy != Transform::HierarchyStamp() ||
        _hitScreenSize != _screenSize || _hitCanvases.size() != _canvases.size())
        return false;
    for (std::size_t i = 0; i < _canvases.size(); ++i)
        if (_canvases[i].Get() != _hitCanvases[i].canvas || (_hitCanvases[i].canvas && _hitCanvases[i].Changed()))
            return false;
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
    Walk([&](const Visit& v) {
        Graphic* g = v.object.GetComponent<Graphic>();
        const RectTransform* rect = v.object.GetComponent<Canvas>() ? nullptr : v.object.GetComponent<RectTransform>();
        HitNode node{&v.object.GetTransform(), rect,     {},      g,  g && g->enabled,
                     g && g->raycastTarget,    v.parent, v.frame, -1, false};
        if (rect) node.inputs = node.CurrentInputs();
        _hitNodes.push_back(node);
    });
    ListHitTargets();
}

// Parents come before their children, so one pass lays out again every element whose
// inputs changed, and everything below it, from the frames kept above.
void UiSystem::RefreshHitTargets() const {
    bool listChanged = false;
    for (HitNode& node : _hitNodes) {
        node.relaid = false;
        if (node.rect) {  // never a canvas's own object, so it has a parent node
            // Bit for bit: a change the float compare would miss (a zero's sign) only lays
            // out again what gives the same rectangle.
            const LayoutInputs inputs = node.CurrentInputs();
            node.relaid = _hitNodes[node.parent].relaid || !SameBits(inputs, node.inputs);
            node.inputs = inputs;
        }
        if (node.relaid) {
            node.frame = node.rect->LayoutIn(_hitNodes[node.parent].frame);
            if (node.target >= 0) _hitTargets[node.target].screenRect = node.frame.ScreenRect();
        }
        if (node.graphic &&
            (node.graphic->enabled != node.graphicEnabled || node.graphic->raycastTarget != node.raycastTarget)) {
            node.graphicEnabled = node.graphic->enabled;
            node.raycastTarget = node.graphic->raycastTarget;
            listChanged = true;
        }
    }
    if (listChanged) ListHitTargets();
}

// The walk goes back to front; the targets run topmost first.
void UiSystem::ListHitTargets() const {
    _hitTargets.clear();
    for (std::size_t i = _hitNodes.size(); i-- > 0;) {
        HitNode& node = _hitNodes[i];
        node.target = -1;
        if (!node.graphicEnabled || !node.raycastTarget) continue;
        node.target = static_cast<int>(_hitTargets.size());
        _hitTargets.push_back({node.graphic, node.frame.ScreenRect()});
    }
}

const std::vector<UiSystem::HitTarget>& UiSystem::HitTargets() const {
    if (HitStructureCurrent())
        RefreshHitTargets();
    else
        RebuildHitTargets();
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
        const Rect screenRect = v.frame.ScreenRect();
        const float scale = v.frame.scale.y;
        if (Graphic* g = v.object.GetComponent<Graphic>(); g && g->enabled) {
            Color color = g->color;
            for (Transform* t = &v.object.GetTransform(); t; t = t->Parent())
                if (Button* b = t->GetGameObject().GetComponent<Button>(); b && b->TargetGraphic() == g) {
                    color *= b->CurrentTint();
                    break;
                }
            items.push_back({g, nullptr, screenRect, color, scale});
        }
        if (TextLabel* label = v.object.GetComponent<TextLabel>(); label && label->enabled)
            items.push_back({nullptr, label, screenRect, label->color, scale});
    });
    return items;
}

}  // namespace engine
