// UiSystem: the UI of a world as the pointer and the front end see it
// (world.Get<UiSystem>()). It knows the screen size (the front end sets it), walks the
// enabled canvases in drawing order (sorting order, then hierarchy order: later on top),
// answers hit tests and routes pointer presses to buttons.
//
// A control is an active, enabled Graphic that is a raycast target. The topmost control
// under a point takes it; its button is the nearest Button on it or up its parents (a
// label or icon inside a button passes the press on), so a panel over a button hides it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class Graphic;
class Button;
class TextLabel;
class Transform;

// One element to draw, in order: a Graphic or a TextLabel, with its screen rectangle.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    TextLabel* label = nullptr;
    Rect screenRect;
    Color color{1};   // the element's colour, times its button's tint
    float scale = 1;  // screen pixels per canvas unit (text size)
};

class UiSystem {
public:
    explicit UiSystem(World& world) : _world(world) {}

    // Raised when a pointer goes down on an interactable button (the press's click sound).
    EventChannel<Button&> ButtonPressed;

    void SetScreenSize(glm::vec2 size) { _screenSize = size; }  // the hit targets see it at their next test
    glm::vec2 ScreenSize() const { return _screenSize; }

    // True when a control is under the point (pixels, y up from the bottom): what a
    // finger's over-UI flag reports.
    bool IsPointerOverUI(glm::vec2 screenPoint) const;
    // The topmost control under the point, or null.
    Graphic* ControlAt(glm::vec2 screenPoint) const;
    // The button that a press at the point goes to, or null.
    Button* ButtonAt(glm::vec2 screenPoint) const;

    // A pointer (finger) going down and up: press on the button under it; release on the
    // button it pressed; click when it goes up over that same button and it is interactable.
    void PointerDown(int pointerId, glm::vec2 screenPoint);
    void PointerUp(int pointerId, glm::vec2 screenPoint);

    // Everything to draw, back to front. Pointers are valid until objects change.
    std::vector<UiDrawItem> DrawList() const;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Visit {
        GameObject& object;
        const UiFrame& frame;
        int parent;  // the visit (in order from 0) whose frame this one is laid out in; -1 for a canvas
    };
    template <class Visitor>
    void Walk(Visitor&& visit) const;

    // The hit test answers from a flat list of targets, topmost first, laid out once and
    // kept while nothing their rectangles come from has changed. The layout's inputs are
    // partly public fields, so each test compares them with what the list was made from:
    // a few stamps for the structure (objects, components, parents, active flags), then
    // per element its fields and its transform's scale. Far cheaper than a layout. An
    // element whose inputs changed (a pulsing button) is laid out again with what is
    // below it, in the frame its parent element kept; the rest stand.
    struct LayoutInputs {  // what RectTransform::LayoutIn reads besides the parent's frame
        glm::vec2 anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot, scale;
    };
    struct HitNode {  // an element laid out, and the inputs its rectangle came from
        const Transform* transform;
        const RectTransform* rect;  // null for a canvas's own object
        LayoutInputs inputs;
        Graphic* graphic;
        bool graphicEnabled, raycastTarget;
        int parent;  // the node whose frame this one is laid out in; -1 for a canvas
        UiFrame frame;
        int target;   // its entry in the hit targets, or -1
        bool relaid;  // laid out again by the current refresh
        LayoutInputs CurrentInputs() const;
    };
    struct HitCanvas {
        const Canvas* canvas;
        int scaleMode, screenMatchMode, sortingOrder;
        glm::vec2 referenceResolution;
        float matchWidthOrHeight, scaleFactor;
        bool Changed() const;
    };
    struct HitTarget {
        Graphic* graphic;
        Rect screenRect;
    };
    bool HitStructureCurrent() const;
    void RebuildHitTargets() const;
    void RefreshHitTargets() const;
    void ListHitTargets() const;
    const std::vector<HitTarget>& HitTargets() const;

    World& _world;
    glm::vec2 _screenSize{1080, 1920};
    std::vector<Ref<Canvas>> _canvases;
    std::map<int, Ref<Button>> _pressed;
    // Reused by every walk, so a hit test allocates nothing once warm.
    mutable std::vector<Canvas*> _sortedCanvases;
    mutable std::vector<HitNode> _hitNodes;
    mutable std::vector<HitCanvas> _hitCanvases;  // in the order of _canvases
    mutable std::vector<HitTarget> _hitTargets;
    mutable std::uint64_t _hitStructure = 0, _hitHierarchy = 0;
    mutable glm::vec2 _hitScreenSize{-1};
};

}  // namespace engine
