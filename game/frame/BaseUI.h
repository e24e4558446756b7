// BaseUI: the base of the game's screens. A screen stays alive and listening the whole
// run; Show and Hide only switch its panel on and off.
//
// Depends on: ListeningBehaviour, engine/ui/RectTransform.h.
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ListeningBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BaseUI : public ListeningBehaviour {
public:
    static void Describe(engine::TypeBuilder<BaseUI>& type);

    // Activates the panel's scene object.
    void Show();
    // Deactivates the panel's scene object.
    void Hide();

    // Authored: the screen's panel.
    void SetParentPanel(engine::Ref<engine::RectTransform> panel) { _parentPanel = panel; }
    engine::RectTransform* ParentPanel() const { return _parentPanel.Get(); }

protected:
    // The creation step: the screen's own object is active from now on; only its
    // panel is ever switched off, so its listeners stay registered while hidden.
    void Awake() override;

private:
    engine::GameObject& Panel() const;

    engine::Ref<engine::RectTransform> _parentPanel;
};

}  // namespace game
