// SuccessUI: the screen shown when a level is won. Its content and controls (the one
// that calls RestartLevel for the next level) are authored. It counts the level's tally
// up (time, merges, highest windmill, the cars' pay), names the next level and shows a
// picture of its world (the next level's Preview, made under _nextLevelPreviewParent).
// Depends on: BaseUI, EventManager, ControllerHub, LevelController (Tally,
// CurrentLevelNo), CountUp, DebugController (FormatElapsed), Extension, engine/text, fmt.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"
#include "game/screens/CountUp.h"

namespace engine {
class GameObject;
class TextLabel;
class Transform;
}  // namespace engine

namespace game {

class LevelController;

class SuccessUI : public BaseUI {
public:
    static void Describe(engine::TypeBuilder<SuccessUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void Update() override;

private:
    void OnControllersPopulated();
    void OnLevelLoaded();
    void OnLevelSuccess();
    void DrawTally();
    void ShowNextLevelPreview();
    void DropNextLevelPreview();
    static void Write(const engine::Ref<engine::TextLabel>& label, const std::string& text);

    // Optional: the tally's values and the next level's name ({0} its number).
    engine::Ref<engine::TextLabel> _timeText;
    engine::Ref<engine::TextLabel> _mergesText;
    engine::Ref<engine::TextLabel> _highestWindmillText;
    engine::Ref<engine::TextLabel> _earnedText;
    engine::Ref<engine::TextLabel> _nextLevelText;
    std::string _nextLevelFormat = "NEXT: LEVEL {0}";
    // Optional: where the next level's picture goes.
    engine::Ref<engine::Transform> _nextLevelPreviewParent;
    engine::Ref<engine::GameObject> _nextLevelPreview;
    engine::Ref<LevelController> _levelController;
    CountUp _countUp;
    bool _counting = false;
    bool _previewPending = false;
};

}  // namespace game
