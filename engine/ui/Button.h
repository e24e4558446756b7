// Button: a control that reports presses, releases and clicks through callback lists.
//
// The button takes pointers through a raycast-target Graphic on its object or below it.
// Press and release reach their lists whatever the interactable flag, so a handler can
// decide for itself what a press on a disabled control does (a disabled purchase button
// neither animates nor pulses); a click needs the button to be interactable, and the
// pointer to go up over the same button it went down on. The tint shows the state: the
// disabled colour while not interactable, the pressed colour while held, else the normal.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class TypeBuilder;

class Button final : public Behaviour {
public:
    bool interactable = true;
    CallbackList onPress;
    CallbackList onRelease;
    CallbackList onClick;
    Color normalColor = Colors::White;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;  // the graphic tinted; none: the Graphic on this object

    bool IsPressed() const { return _pointersDown > 0; }
    Color CurrentTint() const;
    Graphic* TargetGraphic() const;

    void OnDisable() override { _pointersDown = 0; }

    static void Describe(TypeBuilder<Button>& type);

private:
    friend class UiSystem;
    int _pointersDown = 0;
};

}  // namespace engine
