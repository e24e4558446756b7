// SettingsUI: the settings screen behind the HUD's gear: music and effects volume,
// haptics on or off, quality low or high, resetting the progress (after a confirmation
// that says what goes), and the game's version. The game stands still while it is open.
// Every choice is a preference, kept at once and across restarts; the sound and the
// renderer read them.
// Depends on: BaseUI, EventManager, ControllerHub, DataManager (ClearAllData),
// LevelController (RestartLevel), Consts (PrefKeys), engine/io (Preferences), engine/text.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class SettingsUI : public BaseUI {
public:
    static constexpr int VolumeStep = 10;

    void Open();
    void Close();
    bool IsOpen() const { return _open; }
    void MusicUp() { StepVolume(MusicKey(), VolumeStep); }
    void MusicDown() { StepVolume(MusicKey(), -VolumeStep); }
    void EffectsUp() { StepVolume(EffectsKey(), VolumeStep); }
    void EffectsDown() { StepVolume(EffectsKey(), -VolumeStep); }
    void ToggleHaptics();
    void ToggleQuality();
    // The reset asks first; only the confirmation clears the saves.
    void AskReset();
    void CancelReset();
    void ConfirmReset();

    // The built game's version, as the screen shows it.
    static std::string Version();

    static void Describe(engine::TypeBuilder<SettingsUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    static const char* MusicKey();
    static const char* EffectsKey();
    void StepVolume(const char* key, int step);
    void Draw();
    void SetConfirming(bool confirming);

    engine::Ref<engine::TextLabel> _musicText;
    engine::Ref<engine::TextLabel> _effectsText;
    engine::Ref<engine::TextLabel> _hapticsText;
    engine::Ref<engine::TextLabel> _qualityText;
    engine::Ref<engine::TextLabel> _versionText;
    engine::Ref<engine::GameObject> _confirmPanel;
    bool _open = false;
    float _timeScaleBefore = 1;
};

}  // namespace game
