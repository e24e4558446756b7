// UiSystem: the UI of a world as the pointer and the front end see it
// (world.Get<UiSystem>()). It knows the screen size (the front end sets it), walks the
// enabled canvases in drawing order (sorting order, then hierarchy order: later on top),
// answers hit tests and routes pointer presses to buttons.
//
// A control is an active, enabled Graphic that is a raycast target. The topmost control
// under a point takes it; its button is the nearest Button on it or up its parents (a
// label or icon inside a button passes the press on), so a panel over a button hides it.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class World;
class GameObject;
class Canvas;
class Graphic;
class Button;
class TextLabel;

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

    void SetScreenSize(glm::vec2 size) { _screenSize = size; }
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
        Rect screenRect;
        float scale;
    };
    template <class Visitor>
    void Walk(Visitor&& visit) const;

    World& _world;
    glm::vec2 _screenSize{1080, 1920};
    std::vector<Ref<Canvas>> _canvases;
    std::map<int, Ref<Button>> _pressed;
    // Reused by every walk, so a hit test allocates nothing once warm.
    mutable std::vector<Canvas*> _sortedCanvases;
};

}  // namespace engine
