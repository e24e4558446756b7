// WelcomeBackUI: the panel that greets the player after time away: how long it was, the
// charge each station gained and which ones filled, and the pay earned meanwhile, all
// counting up; its button takes the pay and closes it.
// Depends on: BaseUI, WelcomeBackEvent, EventManager, ControllerHub, LevelController
// (WelcomeBack, CollectOfflinePayout), CountUp, Extension (FormatNumberText), engine/text.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"
#include "game/screens/CountUp.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class LevelController;
struct WelcomeBackReport;

class WelcomeBackUI : public BaseUI {
public:
    // The button: the pay joins the currency and the panel closes.
    void Continue();
    // "8 H 5 MIN", "12 MIN": the time away as the panel says it.
    static std::string FormatAway(double seconds);
    // What the station line says once counted to `shownGain` (0 to 1).
    static std::string StationLine(int number, const struct StationAway& station, double shownGain);

    static void Describe(engine::TypeBuilder<WelcomeBackUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void Update() override;

private:
    void OnControllersPopulated();
    void OnWelcomeBack();
    void OnLevelLoaded() { Hide(); }
    void Draw();
    double Now() const;
    const WelcomeBackReport& Report() const;

    engine::Ref<engine::TextLabel> _awayText;
    std::vector<engine::Ref<engine::TextLabel>> _stationTexts;
    engine::Ref<engine::GameObject> _payoutRow;
    engine::Ref<engine::TextLabel> _payoutText;
    engine::Ref<LevelController> _levelController;
    CountUp _countUp;
    bool _counting = false;
};

}  // namespace game
