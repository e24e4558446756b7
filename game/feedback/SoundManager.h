// SoundManager: the controller that makes the game heard. It plays the sound bank's
// moments on the game's own announcements (a press, a purchase or its refusal, a
// windmill picked up, dropped, swapped or merged, a car paying, a station full, the
// stage button, success and fail), each at a pitch drawn from its range (its own random
// sequence, so sound never changes the game's) and never sooner than its shortest gap.
// It keeps a music loop per group of levels, crossfading on a level change, and a wind
// bed whose volume follows the windmills that spin. The "MusicVolume" and
// "EffectsVolume" preferences (0-100) set the two buses, applied the moment they change.
// Depends on: BaseController, EventManager, FeedbackEvents, SoundBank, ControllerHub,
// LevelController, EntityController, engine/audio, engine/io (Preferences), engine/ui.
#pragma once
#include <map>
#include <optional>

#include "engine/content/AssetRef.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/feedback/SoundBank.h"
#include "game/frame/BaseController.h"
#include "game/screens/BuyButtonKind.h"

namespace engine {
class Button;
}

namespace game {

class Entity;
class Charger;
class LevelController;

class SoundManager : public BaseController {
public:
    // Plays a moment of the bank (skipped when too soon after its last play, or when the
    // bank leaves it out). `level` raises the pitch by the moment's step per level above 1.
    void PlayMoment(SoundMoment moment, std::optional<glm::vec3> at = std::nullopt, int level = 1);
    // The bus volumes from the preferences.
    void ApplyVolumes();

    const SoundBank& Bank() const;
    // The voices of the music now fading in and of the wind bed (0: none).
    int MusicVoice() const { return _music.voice; }
    int AmbienceVoice() const { return _ambienceVoice; }

    static void Describe(engine::TypeBuilder<SoundManager>& type);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    struct Fade {
        int voice = 0;
        float volume = 0;
    };
    void OnControllersPopulated();
    void OnLevelLoaded();
    void OnLevelSuccess() { PlayMoment(SoundMoment::LevelSuccess); }
    void OnLevelFail() { PlayMoment(SoundMoment::LevelFail); }
    void OnButtonPressed(engine::Button&) { PlayMoment(SoundMoment::ButtonPress); }
    void OnPurchased(BuyButtonKind) { PlayMoment(SoundMoment::Purchase); }
    void OnPurchaseRefused(BuyButtonKind) { PlayMoment(SoundMoment::PurchaseRefused); }
    void OnEntityHold(Entity& entity);
    void OnEntityDropped(Entity& entity);
    void OnWindmillsSwapped(Entity& entity);
    void OnEntityMerged(Entity& entity);
    void OnCarPaid(Charger& charger);
    void OnChargerFull(Charger& charger);
    void OnStageButtonShown() { PlayMoment(SoundMoment::StageButton); }
    void StartMusic(int levelNo);
    void UpdateMusic(float dt);
    void UpdateAmbience(float dt);
    int SpinningWindmills() const;

    engine::AssetRef<SoundBank> _soundBank;
    engine::Ref<LevelController> _levelController;
    engine::Random _pitchRandom{0x50d5};
    std::map<SoundMoment, double> _lastPlayed;
    Fade _music;
    std::vector<Fade> _fadingOut;
    const engine::AudioClip* _musicClip = nullptr;
    int _ambienceVoice = 0;
    float _ambienceVolume = 0;
    int _prefsListener = 0;
};

}  // namespace game
