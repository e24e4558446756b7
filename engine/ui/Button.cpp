/*
 * Picks the graphic a button tints and the colour for its state, and registers the button's fields
 * by name.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Color Button::CurrentTint() const {
    // Tested before the press, so a disabled button that is held still shows disabledColor.
    if (!interactable) return disabledColor;
    // Pressed means a count above zero, so going from two pointers to one keeps pressedColor.
    return IsPressed() ? pressedColor : normalColor;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("interactable", &Button::interactable)
        .Field("onPress", &Button::onPress)
        .Field("onRelease", &Button::onRelease)
        .Field("onClick", &Button::onClick)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("targetGraphic", &Button::targetGraphic);
}

}  // namespace engine
