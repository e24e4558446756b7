/*
 * Shows a banner for a limited time when a merge produces a new highest windmill. The merge event
 * carries the entity whose level is written, while the level controller decides whether that level
 * is new. Each showing starts a scale punch and a timer held in _hide, and a newer showing
 * replaces that timer. Loading a level hides the banner at once.
 */
#include "game/screens/NewWindmillBanner.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/TextLabel.h"
#include "engine/tween/Tweens.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/windmills/Entity.h"

namespace game {

void NewWindmillBanner::Describe(engine::TypeBuilder<NewWindmillBanner>& type) {
    type.Base<ListeningBehaviour>()
        .Component()
        .Field("_banner", &NewWindmillBanner::_banner)
        .Required()
        .Field("_levelText", &NewWindmillBanner::_levelText)
        .Field("_levelFormat", &NewWindmillBanner::_levelFormat)
        .Field("_showSeconds", &NewWindmillBanner::_showSeconds);
}

void NewWindmillBanner::AddListeners(EventListeners& listeners) {
    ListeningBehaviour::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &NewWindmillBanner::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &NewWindmillBanner::OnLevelLoaded);
    listeners.Add(FeedbackEvents::EntityMergedEvent, &NewWindmillBanner::OnEntityMerged);
}

void NewWindmillBanner::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

bool NewWindmillBanner::IsShowing() const {
    const engine::GameObject* banner = _banner.Get();
    return banner && banner->ActiveSelf();
}

// The timer may still be pending here; it would only hide the banner again, and OnEntityMerged
// kills it before a new showing.
void NewWindmillBanner::OnLevelLoaded() {
    if (engine::GameObject* banner = _banner.Get()) banner->SetActive(false);
}

void NewWindmillBanner::OnEntityMerged(Entity& merged) {
    const LevelController* levels = _levelController.Get();
    engine::GameObject* banner = _banner.Get();
    // Before the controllers are populated, or without a banner, a merge is ignored. The label is
    // optional: without it the banner still shows.
    if (!levels || !banner || !levels->IsNewHighestWindmill()) return;
    if (engine::TextLabel* text = _levelText.Get())
        text->SetText(fmt::format(fmt::runtime(_levelFormat), merged.Level()));
    banner->SetActive(true);
    engine::Tweens& tweens = engine::Tweens::Current();
    // Back to full size first, so the punch does not build on a scale left over from an earlier
    // one.
    banner->GetTransform().SetLocalScale({1, 1, 1});
    tweens.PunchScale(banner->GetTransform(), {0.25f, 0.25f, 0}, 0.45f).SetLink(*banner);
    // Without this, merges at 0 s and 1 s with 1.6 s of showing would hide the second banner at
    // 1.6 s, after only 0.6 s. Restarted, the timer ends at 2.6 s.
    if (_hide.IsActive()) _hide.Kill();
    engine::Ref<engine::GameObject> shown = banner;
    // The tween is used purely as a timer: its setter does nothing and only the completion counts.
    // The callback holds a Ref and checks it, since the banner may be gone by then.
    _hide = tweens.To([] { return 0.0f; }, [](float) {}, 1.0f, _showSeconds).SetLink(*banner).OnComplete([shown] {
        if (engine::GameObject* object = shown.Get()) object->SetActive(false);
    });
}

}  // namespace game
