// GoalStripUI: the level's goal, always in sight under the top bar: a small icon per
// station (locked, filling with its percentage, full) and the target currency with a
// bar of how far the player has come. While the next level may be taken the stage
// button pulses, until it is tapped.
// Depends on: ListeningBehaviour, EventManager, ControllerHub, LevelController, Charger,
// Extension (FormatNumberText), engine/ui, engine/text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Color.h"
#include "game/frame/ListeningBehaviour.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class TextLabel;
class Transform;
}  // namespace engine

namespace game {

class Charger;
class LevelController;

class GoalStripUI : public ListeningBehaviour {
public:
    enum class StationState { Locked, Filling, Full };
    static StationState StateOf(const Charger& charger);
    // A filling station's percentage.
    static std::string FillText(float ratio);
    static int FillPercent(float ratio);
    static std::string PercentText(int percent);

    static void Describe(engine::TypeBuilder<GoalStripUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void LateUpdate() override;

private:
    void OnControllersPopulated();
    struct SlotLook;
    void DrawStations(const LevelController& levels);
    void DrawSlot(std::size_t i, bool present, const SlotLook& look);
    void DrawTarget(const LevelController& levels);
    void PulseStage();

    // Per station: the slot (hidden for a station the level lacks), its icon and its text.
    std::vector<engine::Ref<engine::GameObject>> _stations;
    std::vector<engine::Ref<engine::Image>> _stationIcons;
    std::vector<engine::Ref<engine::TextLabel>> _stationTexts;
    engine::Ref<engine::TextLabel> _targetText;
    engine::Ref<engine::RectTransform> _targetBar;
    engine::Ref<engine::Transform> _stageButton;
    engine::Color _lockedColor{0.35f, 0.37f, 0.42f, 1};
    engine::Color _fillingColor{0.98f, 0.76f, 0.2f, 1};
    engine::Color _fullColor{0.3f, 0.85f, 0.45f, 1};
    float _pulseScale = 0.08f;
    float _pulsesPerSecond = 1.4f;
    engine::Ref<LevelController> _levelController;
    // What each slot shows, as last drawn: a slot is drawn again only when its station, the
    // station's state or its whole percent changes, so a frame with no change touches no
    // slot, icon or text.
    struct SlotLook {
        bool drawn = false;
        engine::ObjectId charger;  // none: the level lacks this station
        StationState state = StationState::Locked;
        int percent = -1;  // while filling
    };
    std::vector<SlotLook> _slotLooks;
    // The target line and bar as last drawn, for this currency and target.
    bool _targetDrawn = false;
    std::int32_t _targetCurrency = 0;
    std::int32_t _targetAmount = 0;
};

}  // namespace game
