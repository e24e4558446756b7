/*
 * Turns button presses into stored preferences and draws the labels back from them. Each change
 * writes to the preferences first and then calls Draw, so the store is the only copy of a setting
 * and the screen keeps none. Opening stops the game through the time scale and closing restores
 * the saved scale, so the two work as a pair around _open. A confirmed reset clears the data,
 * closes the screen and restarts the level, in that order.
 */
#include "game/screens/SettingsUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/text/TextLabel.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/levels/LevelController.h"
#include "game/persistence/DataManager.h"
#include "game/util/Consts.h"

#ifndef WINDCHARGE_VERSION
// Stands in when the build does not define the macro, so that Version() still compiles and returns
// something.
#define WINDCHARGE_VERSION "unknown"
#endif

namespace game {

void SettingsUI::Describe(engine::TypeBuilder<SettingsUI>& type) {
    type.Base<BaseUI>()
        .Component()
        .Field("_musicText", &SettingsUI::_musicText)
        .Field("_effectsText", &SettingsUI::_effectsText)
        .Field("_hapticsText", &SettingsUI::_hapticsText)
        .Field("_qualityText", &SettingsUI::_qualityText)
        .Field("_versionText", &SettingsUI::_versionText)
        .Field("_confirmPanel", &SettingsUI::_confirmPanel)
        .Method("Open", &SettingsUI::Open)
        .Method("Close", &SettingsUI::Close)
        .Method("MusicUp", &SettingsUI::MusicUp)
        .Method("MusicDown", &SettingsUI::MusicDown)
        .Method("EffectsUp", &SettingsUI::EffectsUp)
        .Method("EffectsDown", &SettingsUI::EffectsDown)
        .Method("ToggleHaptics", &SettingsUI::ToggleHaptics)
        .Method("ToggleQuality", &SettingsUI::ToggleQuality)
        .Method("AskReset", &SettingsUI::AskReset)
        .Method("CancelReset", &SettingsUI::CancelReset)
        .Method("ConfirmReset", &SettingsUI::ConfirmReset);
}

void SettingsUI::AddListeners(EventListeners& listeners) {
    BaseUI::AddListeners(listeners);
    // A level change closes the screen without leaving the game stopped.
    listeners.Add(EventManager::LevelLoadedEvent, &SettingsUI::Close);
}

const char* SettingsUI::MusicKey() { return Consts::PrefKeys::MUSIC_VOLUME; }
const char* SettingsUI::EffectsKey() { return Consts::PrefKeys::EFFECTS_VOLUME; }

std::string SettingsUI::Version() { return WINDCHARGE_VERSION; }

void SettingsUI::Open() {
    // The scale is saved only on the first opening. A second Open() would read the 0 set here, and
    // Close() would then restore 0 and leave the game stopped.
    if (!_open) {
        engine::Time& time = GetWorld().GetTime();
        _timeScaleBefore = time.TimeScale();
        time.SetTimeScale(0);
        _open = true;
    }
    // A confirmation left open from before must not greet the player on the next opening.
    SetConfirming(false);
    Show();
    Draw();
}

void SettingsUI::Close() {
    // Close also runs on each level load with the screen already closed. Without the check it
    // would put an old saved scale over the current one.
    if (_open) GetWorld().GetTime().SetTimeScale(_timeScaleBefore);
    _open = false;
    SetConfirming(false);
    Hide();
}

void SettingsUI::StepVolume(const char* key, int step) {
    engine::Preferences& prefs = GetWorld().Prefs();
    // An unset volume counts as 100. The clamp holds the range at both ends: 95 + 10 gives 100,
    // and 5 - 10 gives 0.
    prefs.SetInt(key, std::clamp(prefs.GetInt(key, 100) + step, 0, 100));
    Draw();
}

void SettingsUI::ToggleHaptics() {
    engine::Preferences& prefs = GetWorld().Prefs();
    // On is exactly 1; anything else, absent aside, is off.
    const bool on = prefs.GetInt(Consts::PrefKeys::HAPTIC, 1) == 1;
    prefs.SetInt(Consts::PrefKeys::HAPTIC, on ? 0 : 1);
    Draw();
}

void SettingsUI::ToggleQuality() {
    engine::Preferences& prefs = GetWorld().Prefs();
    // Unset, the renderer chose; the first tap makes it the player's choice, low first.
    const int quality = prefs.HasKey(Consts::PrefKeys::QUALITY) ? prefs.GetInt(Consts::PrefKeys::QUALITY, 1) : 1;
    // Starting from unset, the taps give 0, 1, 0 and so on, shown as LOW, HIGH, LOW. A stored
    // value other than 1 goes to 1.
    prefs.SetInt(Consts::PrefKeys::QUALITY, quality == 1 ? 0 : 1);
    Draw();
}

void SettingsUI::AskReset() { SetConfirming(true); }

void SettingsUI::CancelReset() { SetConfirming(false); }

void SettingsUI::ConfirmReset() {
    // Has to come before the restart, which would otherwise load the level from the old saves.
    // Close() in between gives the game its time scale back before the level starts.
    ControllerHub::Get<DataManager>().ClearAllData();
    Close();
    // From the cleared saves: level 1, its initial currency, no windmills, empty stations.
    ControllerHub::Get<LevelController>().RestartLevel();
}

void SettingsUI::SetConfirming(bool confirming) {
    // The panel is optional; without it the confirmation state simply has nothing to show, and
    // ConfirmReset does not check it.
    if (engine::GameObject* confirm = _confirmPanel.Get()) confirm->SetActive(confirming);
}

// Each label may be missing and is then skipped, so a layout can leave some out. The defaults here
// must match those in StepVolume and the toggles, or an unset preference would show one value and
// step from another.
void SettingsUI::Draw() {
    const engine::Preferences& prefs = GetWorld().Prefs();
    auto write = [](const engine::Ref<engine::TextLabel>& label, const std::string& text) {
        if (engine::TextLabel* found = label.Get()) found->SetText(text);
    };
    write(_musicText, fmt::format("{}", prefs.GetInt(MusicKey(), 100)));
    write(_effectsText, fmt::format("{}", prefs.GetInt(EffectsKey(), 100)));
    write(_hapticsText, prefs.GetInt(Consts::PrefKeys::HAPTIC, 1) == 1 ? "ON" : "OFF");
    // HasKey is asked first because GetInt's default of 1 would make an unset quality look like
    // HIGH.
    write(_qualityText, !prefs.HasKey(Consts::PrefKeys::QUALITY)          ? "AUTO"
                        : prefs.GetInt(Consts::PrefKeys::QUALITY, 1) == 1 ? "HIGH"
                                                                          : "LOW");
    write(_versionText, "VERSION " + Version());
}

}  // namespace game
