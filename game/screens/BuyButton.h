// BuyButton: one purchase button of the HUD. It shows a cost, can be put out of use
// (a max badge instead of its label, no cost), plays its press animation with a haptic
// pulse while usable, and can carry a tutorial pointer. It tells whether the currency
// covers its cost: dimmed with a muted cost while not, bright with a short glint the
// moment it does; a press it cannot pay shakes it and raises PurchaseRefusedEvent.
// Depends on: ListeningBehaviour, EventManager, PurchaseRefusedEvent, ControllerHub,
// HapticManager, LevelController (Currency), Extension (FormatNumberText), engine/ui
// (Button, Image), engine/text (TextLabel), engine/animation (Animator), engine/tween.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "game/frame/ListeningBehaviour.h"
#include "game/frame/PurchaseRefusedEvent.h"
#include "game/screens/BuyButtonKind.h"

namespace engine {
class Animator;
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class HapticManager;
class LevelController;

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
    void ShowTutorial();
    void HideTutorial();
    // Whether the currency covers the cost last shown (true while none is known).
    bool IsAffordable() const { return _affordable; }
    BuyButtonKind Kind() const;

    static void Describe(engine::TypeBuilder<BuyButton>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnControllersPopulated();
    engine::Button& Button() const;
    engine::TextLabel& CostText() const;
    engine::Animator& Animator() const;
    engine::GameObject& Object(const engine::Ref<engine::GameObject>& object, const char* field) const;
    void RefreshAffordable();
    void ShowAffordable(bool affordable);
    void Glint();
    void Shake();

    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::TextLabel> _costText;
    engine::Ref<engine::GameObject> _name;
    engine::Ref<engine::GameObject> _max;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _tutorial;
    engine::Ref<HapticManager> _hapticManager;
    // "Windmill", "Income" or "Stage": what a refused press names.
    std::string _kind = "Windmill";
    // Optional: a flash over the button, shown for a moment when it becomes affordable.
    engine::Ref<engine::Image> _glint;
    engine::Color _mutedCostColor{0.72f, 0.72f, 0.78f, 0.7f};
    engine::Color _dimmedColor{0.55f, 0.55f, 0.6f, 1};
    engine::Ref<LevelController> _levelController;
    std::int32_t _cost = -1;  // -1: none shown yet
    bool _affordable = true;
    // The authored looks, taken when first dimmed.
    bool _looksTaken = false;
    engine::Color _costColor;
    engine::Color _normalColor;
    engine::Tween _shake;
    engine::Tween _glintTween;
};

}  // namespace game
