/*
 * Keeps a purchase button's look and its reaction to presses in step with what the player can pay.
 * UpdateCost stores the cost, and RefreshAffordable compares it with the currency then and on
 * currency and level events. A changed answer goes through ShowAffordable, which recolours the
 * button, and OnClickDown later reads the stored answer to decide whether to refuse. The
 * controllers have to be populated before the first press, which needs the haptics. Nothing here
 * spends currency.
 */
#include "game/screens/BuyButton.h"

#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/ValidationContext.h"
#include "engine/text/TextLabel.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/util/Extension.h"

namespace game {

namespace {

struct TriggerIds {
    int ClickDown = engine::Animator::StringToHash("ClickDown");
    int ClickUp = engine::Animator::StringToHash("ClickUp");
};

// The names are hashed once, on first use, and validation and the press handlers share the same
// ids.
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
        .Field("_kind", &BuyButton::_kind)
        .Field("_glint", &BuyButton::_glint)
        .Field("_mutedCostColor", &BuyButton::_mutedCostColor)
        .Field("_dimmedColor", &BuyButton::_dimmedColor)
        .Validate([](const BuyButton& b, engine::ValidationContext& v) {
            // Kind() turns an unknown text into Windmill without complaint, so a misspelt kind has
            // to be caught here or its refused presses would name the wrong button.
            if (b._kind != "Windmill" && b._kind != "Income" && b._kind != "Stage")
                v.Error("_kind", "'" + b._kind + "' is none of Windmill, Income, Stage");
            // The press and the release of the button animate through these.
            const engine::Animator* animator = v.Resolve(b._animator);
            for (int trigger : {Ids().ClickDown, Ids().ClickUp})
                engine::Animator::RequireParameter(v, "_animator", animator, trigger,
                                                   engine::AnimatorParameterType::Trigger);
        })
        .Method("OnClickDown", &BuyButton::OnClickDown)
        .Method("OnClickUp", &BuyButton::OnClickUp)
        .Method("ShowTutorial", &BuyButton::ShowTutorial)
        .Method("HideTutorial", &BuyButton::HideTutorial);
}

void BuyButton::AddListeners(EventListeners& listeners) {
    ListeningBehaviour::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &BuyButton::OnControllersPopulated);
    // Both events may come often: RefreshAffordable returns early while the answer stays the same.
    listeners.Add(EventManager::CurrencyChangedEvent, &BuyButton::RefreshAffordable);
    listeners.Add(EventManager::LevelLoadedEvent, &BuyButton::RefreshAffordable);
}

// Only fetches the controllers. The cost is compared at the next UpdateCost, currency change or
// level load.
void BuyButton::OnControllersPopulated() {
    _hapticManager = &ControllerHub::Get<HapticManager>();
    _levelController = &ControllerHub::Get<LevelController>();
}

BuyButtonKind BuyButton::Kind() const {
    if (_kind == "Income") return BuyButtonKind::Income;
    if (_kind == "Stage") return BuyButtonKind::Stage;
    return BuyButtonKind::Windmill;
}

void BuyButton::RefreshAffordable() {
    LevelController* levels = _levelController.Get();
    // Until there is a level controller and a cost, _affordable keeps its initial true and the
    // button its authored look.
    if (!levels || _cost < 0) return;
    const bool affordable = levels->Currency() >= _cost;
    // Only a change of answer goes further, which keeps the glint to the moment of crossing. With
    // a cost of 500 and the currency going 480, 500, 520, it glints at 500 and not again at 520.
    // As _affordable starts true, a first cost the player can already pay brings no glint.
    if (affordable == _affordable) return;
    ShowAffordable(affordable);
    if (affordable) Glint();
}

void BuyButton::ShowAffordable(bool affordable) {
    engine::Button& button = Button();
    engine::TextLabel& cost = CostText();
    // The first call always comes with false, since _affordable starts true, so the colours read
    // here are still the authored ones. Reading them on a later call could take the dimmed colours
    // for the normal ones.
    if (!_looksTaken) {
        _costColor = cost.color;
        _normalColor = button.normalColor;
        _looksTaken = true;
    }
    _affordable = affordable;
    cost.color = affordable ? _costColor : _mutedCostColor;
    button.normalColor = affordable ? _normalColor : _dimmedColor;
}

void BuyButton::Glint() {
    engine::Tweens& tweens = engine::Tweens::Current();
    tweens.PunchScale(GetTransform(), {0.08f, 0.08f, 0}, 0.3f).SetLink(GetGameObject());
    engine::Image* glint = _glint.Get();
    // The flash image is optional, and a button without one still gets the punch in scale above.
    if (!glint) return;
    // An earlier fade has to stop before the flash restarts. Left running, it would work on the
    // same alpha, and its completion would hide the image in the middle of the new flash.
    if (_glintTween.IsActive()) _glintTween.Kill();
    glint->GetGameObject().SetActive(true);
    glint->color.w = 0.6f;
    // The callback runs later, when the image may be gone, so it holds a Ref and asks it again
    // instead of keeping the pointer.
    engine::Ref<engine::Image> flash = glint;
    _glintTween = tweens.Fade(*glint, 0.0f, 0.35f).OnComplete([flash] {
        if (engine::Image* image = flash.Get()) image->GetGameObject().SetActive(false);
    });
}

void BuyButton::Shake() {
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    // A shake still running ends where it began, so shakes in a row never drift the button.
    if (_shake.IsActive()) _shake.Kill(true);
    // With strength only in x and no randomness the button shakes sideways, like a refusal, and
    // does not move up or down.
    _shake =
        engine::Tweens::Current()
            .ShakeAnchorPos(*rect, 0.35f, {14, 0}, {.vibrato = 30, .randomness = 0, .snapping = false, .fadeOut = true})
            .SetLink(GetGameObject());
}

// Resolves a reference that must be set and names the field when it is not. _tutorial is not a
// required field, so ShowTutorial and HideTutorial throw on a button authored without a pointer.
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
    // A disabled button ignores the new cost altogether, text and stored value alike. After
    // DisableButton has emptied the text, call EnableButton first and UpdateCost second, because
    // enabling does not bring the cost back.
    if (!IsInteractable()) return;
    CostText().SetText(Extension::FormatNumberText(cost));
    // Has to be stored before the refresh, which compares the currency with this member.
    _cost = cost;
    RefreshAffordable();
}

void BuyButton::EnableButton() {
    Button().interactable = true;
    Object(_name, "_name").SetActive(true);
    Object(_max, "_max").SetActive(false);
}

// Swaps the name for the max badge and empties the cost; EnableButton undoes the swap but not the
// empty text.
void BuyButton::DisableButton() {
    Button().interactable = false;
    Object(_name, "_name").SetActive(false);
    Object(_max, "_max").SetActive(true);
    CostText().SetText("");
}

// A refused press still animates and pulses like a paid one; the shake and the event come on top
// of that.
void BuyButton::OnClickDown() {
    if (!IsInteractable()) return;
    Animator().SetTrigger(ClickDown());
    HapticManager* haptics = _hapticManager.Get();
    if (!haptics)
        throw std::logic_error("BuyButton on '" + GetGameObject().Name() +
                               "' was pressed before the controllers were populated");
    haptics->PlayHaptic(HapticType::MediumImpact);
    // Uses the answer of the last refresh, so the refusal agrees with the colours on show.
    if (_affordable) return;
    Shake();
    FeedbackEvents::PurchaseRefusedEvent.Raise(Kind());
}

void BuyButton::OnClickUp() {
    if (IsInteractable()) Animator().SetTrigger(ClickUp());
}

void BuyButton::ShowTutorial() { Object(_tutorial, "_tutorial").SetActive(true); }

void BuyButton::HideTutorial() { Object(_tutorial, "_tutorial").SetActive(false); }

}  // namespace game
