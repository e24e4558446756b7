// BuyButton: one purchase button of the HUD. It shows a cost, can be put out of use
// (a max badge instead of its label, no cost), plays its press animation with a haptic
// pulse while usable, and can carry a tutorial pointer.
// Depends on: ListeningBehaviour, EventManager, ControllerHub, HapticManager, Extension
// (FormatNumberText), engine/ui (Button), engine/text (TextLabel), engine/animation (Animator).
#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/screens/BuyButtonKind.h"

namespace engine {
class Animator;
class Button;
class TextLabel;
}  // namespace engine
class HapticManager;

class BuyButton : public ListeningBehaviour {
public:
    // The animation triggers, by id.
    static int ClickDown();
    static int ClickUp();

    bool IsInteractable() const;
    // Shows `cost` while the button is usable; a disabled button keeps its empty cost.
    void UpdateCost(std::int32_t cost);
    void EnableButton();
    void DisableButton();
    // The button's press and release: animate and pulse, only while usable.
    void OnClickDown();
    void OnClickUp();
    // A press the currency cannot pay for: says so (PurchaseRefusedEvent).
    void RefusePurchase(BuyButtonKind kind);
    void ShowTutorial();
    void HideTutorial();

    static void Describe(engine::TypeBuilder<BuyButton>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnControllersPopulated();
    engine::Button& Button() const;
    engine::TextLabel& CostText() const;
    engine::Animator& Animator() const;
    engine::GameObject& Object(const engine::Ref<engine::GameObject>& object, const char* field) const;

    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::TextLabel> _costText;
    engine::Ref<engine::GameObject> _name;
    engine::Ref<engine::GameObject> _max;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _tutorial;
    engine::Ref<HapticManager> _hapticManager;
};
