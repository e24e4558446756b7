/*
 * Show and Hide both reach the panel through Panel(), which looks up the authored reference on
 * every call and throws when it yields nothing.
 */
#include "game/frame/BaseUI.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/TypeName.h"

namespace game {

void BaseUI::Describe(engine::TypeBuilder<BaseUI>& type) {
    type.Base<ListeningBehaviour>()
        // Show and Hide switch it.
        .Field("_parentPanel", &BaseUI::_parentPanel)
        .Required()
        .Method("Show", &BaseUI::Show)
        .Method("Hide", &BaseUI::Hide);
}

void BaseUI::Awake() { GetGameObject().SetActive(true); }

void BaseUI::Show() { Panel().SetActive(true); }

void BaseUI::Hide() { Panel().SetActive(false); }

engine::GameObject& BaseUI::Panel() const {
    engine::RectTransform* panel = _parentPanel.Get();
    // typeid(*this) gives the concrete screen's type, so the message names the subclass and its
    // scene object.
    if (!panel)
        throw std::logic_error(TypeName(typeid(*this)) + " on '" + GetGameObject().Name() + "' has no _parentPanel");
    return panel->GetGameObject();
}

}  // namespace game
