#include "game/screens/BuyButton.h"

#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/util/Extension.h"

namespace {

struct TriggerIds {
    int ClickDown = engine::Animator::StringToHash("ClickDown");
    int ClickUp = engine::Animator::StringToHash("ClickUp");
};

const TriggerIds& Ids() {
    static const TriggerIds ids;
    return ids;
}

}  // namespace

int BuyButton::ClickDown() { return Ids().ClickDown; }
int BuyButton::ClickUp() { return Ids().ClickUp; }

void BuyButton::Describe(engine::TypeBuilder<BuyButton>& type) {
    type.Base<ListeningBehaviour>()
        .Component()
        .Field("_buyButton", &BuyButton::_buyButton)
        .Required()
        .Field("_costText", &BuyButton::_costText)
        .Required()
        .Field("_name", &BuyButton::_name)
        .Required()
        .Field("_max", &BuyButton::_max)
        .Required()
        .Field("_animator", &BuyButton::_animator)
        .Required()
        .Field("_tutorial", &BuyButton::_tutorial)
        .Method("OnClickDown", &BuyButton::OnClickDown)
        .Method("OnClickUp", &BuyButton::OnClickUp)
        .Method("ShowTutorial", &BuyButton::ShowTutorial)
        .Method("HideTutorial", &BuyButton::HideTutorial);
}

void BuyButton::AddListeners(EventListeners& listeners) {
    ListeningBehaviour::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &BuyButton::OnControllersPopulated);
}

void BuyButton::OnControllersPopulated() { _hapticManager = &ControllerHub::Get<HapticManager>(); }

engine::GameObject& BuyButton::Object(const engine::Ref<engine::GameObject>& object, const char* field) const {
    engine::GameObject* found = object.Get();
    if (!found) throw std::logic_error("BuyButton on '" + GetGameObject().Name() + "' has no " + field);
    return *found;
}

engine::Button& BuyButton::Button() const {
    if (engine::Button* button = _buyButton.Get()) return *button;
    throw std::logic_error("BuyButton on '" + GetGameObject().Name() + "' has no _buyButton");
}

engine::TextLabel& BuyButton::CostText() const {
    if (engine::TextLabel* text = _costText.Get()) return *text;
    throw std::logic_error("BuyButton on '" + GetGameObject().Name() + "' has no _costText");
}

engine::Animator& BuyButton::Animator() const {
    if (engine::Animator* animator = _animator.Get()) return *animator;
    throw std::logic_error("BuyButton on '" + GetGameObject().Name() + "' has no _animator");
}

bool BuyButton::IsInteractable() const { return Button().interactable; }

void BuyButton::UpdateCost(std::int32_t cost) {
    if (IsInteractable()) CostText().SetText(Extension::FormatNumberText(cost));
}

void BuyButton::EnableButton() {
    Button().interactable = true;
    Object(_name, "_name").SetActive(true);
    Object(_max, "_max").SetActive(false);
}

void BuyButton::DisableButton() {
    Button().interactable = false;
    Object(_name, "_name").SetActive(false);
    Object(_max, "_max").SetActive(true);
    CostText().SetText("");
}

void BuyButton::OnClickDown() {
    if (!IsInteractable()) return;
    Animator().SetTrigger(ClickDown());
    HapticManager* haptics = _hapticManager.Get();
    if (!haptics) throw std::logic_error("BuyButton on '" + GetGameObject().Name() + "' was pressed before the controllers were populated");
    haptics->PlayHaptic(HapticType::MediumImpact);
}

void BuyButton::OnClickUp() {
    if (IsInteractable()) Animator().SetTrigger(ClickUp());
}

void BuyButton::RefusePurchase(BuyButtonKind kind) { FeedbackEvents::PurchaseRefusedEvent.Raise(kind); }

void BuyButton::ShowTutorial() { Object(_tutorial, "_tutorial").SetActive(true); }

void BuyButton::HideTutorial() { Object(_tutorial, "_tutorial").SetActive(false); }
