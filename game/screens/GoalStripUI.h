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

    static void Describe(engine::TypeBuilder<GoalStripUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void LateUpdate() override;

private:
    void OnControllersPopulated();
    void DrawStations(const LevelController& levels);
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
    // Each filling station's percentage as last written, so its text is made only when the
    // whole percent changes.
    struct FillLine {
        int percent = -1;
        std::string text;
    };
    std::vector<FillLine> _fillLines;
    // The target line made for these two amounts: it is written every frame, but made only
    // when the currency shown or the target changes.
    std::int32_t _targetLineShown = -1;
    std::int32_t _targetLineTarget = -1;
    std::string _targetLine;
};

}  // namespace game
