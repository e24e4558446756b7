/*
 * Plays effects, level music and a wind bed through the engine's audio. Game events lead to
 * PlayMoment, which looks up the bank's settings, enforces the gap between plays and works out the
 * pitch. A loaded level starts the music and the bed as looping voices, and Update then moves
 * their volumes a little each frame. The level controller must have been announced as populated
 * before a level load can choose music. Enabling hooks into the preferences, and disabling undoes
 * that and stops the looping voices.
 */
#include "game/feedback/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "game/charging/Charger.h"
#include "game/frame/ControllerHub.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/util/Consts.h"
#include "game/windmills/Entity.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"

namespace game {

namespace {

float VolumeOf(engine::Preferences& prefs, const char* key) {
    // A missing preference reads as full volume, and stored values are clamped first: 35 gives
    // 0.35, 150 gives 1.
    return static_cast<float>(std::clamp(prefs.GetInt(key, 100), 0, 100)) / 100.0f;
}

// Moves `value` towards `target` by at most `step`.
float Approach(float value, float target, float step) {
    // The min and max stop the value at the target, never past it: from 0.28 towards 0.3 with step
    // 0.05 gives exactly 0.3. The fades below rely on this exact arrival to know when they are
    // done.
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

void SoundManager::Describe(engine::TypeBuilder<SoundManager>& type) {
    type.Base<BaseController>().Component().Field("_soundBank", &SoundManager::_soundBank).Required();
}

void SoundManager::AddListeners(EventListeners& listeners) {
    BaseController::AddListeners(listeners);
    listeners.Add(EventManager::ControllersPopulatedEvent, &SoundManager::OnControllersPopulated);
    listeners.Add(EventManager::LevelLoadedEvent, &SoundManager::OnLevelLoaded);
    listeners.Add(EventManager::LevelSuccessEvent, &SoundManager::OnLevelSuccess);
    listeners.Add(EventManager::LevelFailEvent, &SoundManager::OnLevelFail);
    listeners.Add(EventManager::EntityHoldInputEvent, &SoundManager::OnEntityHold);
    // This event belongs to the UiSystem object, and its listener is added with the receiver
    // passed explicitly.
    listeners.Add(GetWorld().Get<engine::UiSystem>().ButtonPressed, *this, &SoundManager::OnButtonPressed);
    listeners.Add(FeedbackEvents::PurchasedEvent, &SoundManager::OnPurchased);
    listeners.Add(FeedbackEvents::PurchaseRefusedEvent, &SoundManager::OnPurchaseRefused);
    listeners.Add(FeedbackEvents::EntityDroppedEvent, &SoundManager::OnEntityDropped);
    listeners.Add(FeedbackEvents::WindmillsSwappedEvent, &SoundManager::OnWindmillsSwapped);
    listeners.Add(FeedbackEvents::EntityMergedEvent, &SoundManager::OnEntityMerged);
    listeners.Add(FeedbackEvents::CarPaidEvent, &SoundManager::OnCarPaid);
    listeners.Add(FeedbackEvents::ChargerFullEvent, &SoundManager::OnChargerFull);
    listeners.Add(FeedbackEvents::StageButtonShownEvent, &SoundManager::OnStageButtonShown);
}

void SoundManager::OnEnable() {
    // The listener below reports only later changes, so the stored volumes are applied once here.
    ApplyVolumes();
    _prefsListener = GetWorld().Prefs().AddChangeListener([this](const std::string& key) {
        if (key == Consts::PrefKeys::MUSIC_VOLUME || key == Consts::PrefKeys::EFFECTS_VOLUME) ApplyVolumes();
    });
}

void SoundManager::OnDisable() {
    // The listener captured `this`, so it must not stay registered once the component is gone.
    GetWorld().Prefs().RemoveChangeListener(_prefsListener);
    _prefsListener = 0;
    engine::Audio& audio = GetWorld().Get<engine::Audio>();
    audio.Stop(_music.voice);
    for (const Fade& f : _fadingOut) audio.Stop(f.voice);
    audio.Stop(_ambienceVoice);
    _music = {};
    _fadingOut.clear();
    // Forgetting the clip matters: StartMusic would otherwise take the stopped loop for one still
    // playing and start nothing. Clearing the ambience voice likewise lets the next level load
    // start the bed again.
    _musicClip = nullptr;
    _ambienceVoice = 0;
    _ambienceVolume = 0;
}

void SoundManager::ApplyVolumes() {
    engine::Preferences& prefs = GetWorld().Prefs();
    engine::Audio& audio = GetWorld().Get<engine::Audio>();
    audio.SetBusVolume(engine::AudioBus::Music, VolumeOf(prefs, Consts::PrefKeys::MUSIC_VOLUME));
    audio.SetBusVolume(engine::AudioBus::Effects, VolumeOf(prefs, Consts::PrefKeys::EFFECTS_VOLUME));
}

const SoundBank& SoundManager::Bank() const {
    if (const SoundBank* bank = _soundBank.Get()) return *bank;
    throw std::logic_error("SoundManager on '" + GetGameObject().Name() + "' has no _soundBank");
}

// Until this has run the reference is empty, in which case OnLevelLoaded starts no music and
// SpinningWindmills counts none.
void SoundManager::OnControllersPopulated() { _levelController = &ControllerHub::Get<LevelController>(); }

void SoundManager::PlayMoment(SoundMoment moment, std::optional<glm::vec3> at, int level) {
    const SoundMomentSettings* settings = Bank().Find(moment);
    if (!settings) return;
    const double now = GetWorld().GetTime().RealtimeAsDouble();
    // Only real plays are recorded, so the gap runs from the last sound heard. With a gap of 0.1,
    // requests at 0, 0.06 and 0.12 seconds play the first and third; recording skipped ones as
    // well would let a steady stream silence the moment.
    if (auto last = _lastPlayed.find(moment); last != _lastPlayed.end() && now - last->second < settings->MinInterval)
        return;
    _lastPlayed[moment] = now;
    // Twelve semitones double the pitch. A step of 2 at level 3 gives 4 semitones and a factor of
    // 2^(4/12), about 1.26; level 1 or below leaves the drawn pitch unchanged.
    const float semitones = settings->PitchStepPerLevel * static_cast<float>(std::max(0, level - 1));
    const float pitch = _pitchRandom.Range(settings->PitchRange.x, settings->PitchRange.y) * std::exp2(semitones / 12);
    engine::PlaySettings play{engine::AudioBus::Effects, settings->Volume, pitch, false, std::nullopt, nullptr};
    // Callers pass a position whenever they have one; the bank decides whether it is used.
    if (settings->Placed) play.position = at;
    GetWorld().Get<engine::Audio>().Play(settings->Clip, play, SoundMomentName(moment));
}

void SoundManager::OnEntityHold(Entity& entity) { PlayMoment(SoundMoment::PickUp, entity.GetTransform().Position()); }

void SoundManager::OnEntityDropped(Entity& entity) { PlayMoment(SoundMoment::Drop, entity.GetTransform().Position()); }

void SoundManager::OnWindmillsSwapped(Entity& entity) {
    PlayMoment(SoundMoment::Swap, entity.GetTransform().Position());
}

void SoundManager::OnEntityMerged(Entity& entity) {
    // The level read here is the merged entity's, which is what raises the chime.
    PlayMoment(SoundMoment::Merge, entity.GetTransform().Position(), entity.Level());
}

void SoundManager::OnCarPaid(Charger& charger) { PlayMoment(SoundMoment::CarPaid, charger.GetTransform().Position()); }

void SoundManager::OnChargerFull(Charger& charger) {
    PlayMoment(SoundMoment::StationFull, charger.GetTransform().Position());
}

void SoundManager::OnLevelLoaded() {
    if (LevelController* levels = _levelController.Get()) StartMusic(levels->CurrentLevelNo());
    const SoundBank& bank = Bank();
    // The bed is started once, looping at volume 0, and carries on across later levels.
    // UpdateAmbience brings it up from silence, in step with `_ambienceVolume`, which is also 0 at
    // this point.
    if (bank.Ambience && !_ambienceVoice)
        _ambienceVoice = GetWorld().Get<engine::Audio>().Play(
            bank.Ambience, {engine::AudioBus::Effects, 0, 1, true, std::nullopt, nullptr}, "Ambience");
}

void SoundManager::StartMusic(int levelNo) {
    const auto* loop = Bank().MusicFor(levelNo);
    if (!loop || loop->get() == _musicClip) return;  // the same group keeps its loop running
    engine::Audio& audio = GetWorld().Get<engine::Audio>();
    // The old loop takes its current volume along, so one that was still fading in fades out from
    // where it is, without a jump. Several loops can be fading out at once when levels change
    // quickly.
    if (_music.voice) _fadingOut.push_back(_music);
    const bool fade = Bank().MusicCrossfade > 0;
    // Without a crossfade the new loop starts at full volume, and the next UpdateMusic silences
    // and stops the old one in a single step.
    _music.volume = fade ? 0 : Bank().MusicVolume;
    _music.voice = audio.Play(*loop, {engine::AudioBus::Music, _music.volume, 1, true, std::nullopt, nullptr}, "Music");
    _musicClip = loop->get();
}

void SoundManager::Update() {
    // Real time: the music and the wind carry on when the game clock is slowed or stopped.
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    UpdateMusic(dt);
    UpdateAmbience(dt);
}

void SoundManager::UpdateMusic(float dt) {
    const SoundBank& bank = Bank();
    engine::Audio& audio = GetWorld().Get<engine::Audio>();
    // The step is sized to cross the full music volume in the crossfade time: 0.6 over 2 seconds
    // at a frame of 0.02 gives 0.006, so 100 frames. A zero crossfade takes the whole way at once
    // and avoids the division.
    const float step = bank.MusicCrossfade > 0 ? bank.MusicVolume * dt / bank.MusicCrossfade : bank.MusicVolume;
    if (_music.voice && _music.volume < bank.MusicVolume) {
        _music.volume = Approach(_music.volume, bank.MusicVolume, step);
        audio.SetVolume(_music.voice, _music.volume);
    }
    for (Fade& f : _fadingOut) {
        f.volume = Approach(f.volume, 0, step);
        audio.SetVolume(f.voice, f.volume);
        if (f.volume <= 0) audio.Stop(f.voice);
    }
    // Uses the same test as the Stop above, so a voice leaves the list in the very pass that stops
    // it. Erasing inside the loop would invalidate its iterators.
    std::erase_if(_fadingOut, [](const Fade& f) { return f.volume <= 0; });
}

int SoundManager::SpinningWindmills() const {
    LevelController* levels = _levelController.Get();
    if (!levels) return 0;
    const EntityController& entities = levels->EntityController();
    // A held windmill does not count as spinning, so picking one up lowers the wind. With nothing
    // held this is null and excludes none, as null windmills are skipped anyway.
    const Entity* held = entities.HeldEntity();
    int spinning = 0;
    for (const engine::Ref<Windmill>& windmill : entities.Windmills())
        if (const Windmill* w = windmill.Get(); w && w != held) ++spinning;
    return spinning;
}

void SoundManager::UpdateAmbience(float dt) {
    if (!_ambienceVoice) return;
    const SoundBank& bank = Bank();
    // With the default values, 5 windmills aim for 0.2, while 10 would give 0.4 and are capped at
    // 0.35. No windmills aim for 0, which leaves the voice running silently.
    const float aim =
        std::min(bank.AmbienceMaxVolume, bank.AmbienceVolumePerWindmill * static_cast<float>(SpinningWindmills()));
    const float next = Approach(_ambienceVolume, aim, bank.AmbienceFadeSpeed * dt);
    // Approach lands exactly on its target, so this comparison holds once the bed has settled and
    // spares the audio a call each frame.
    if (next == _ambienceVolume) return;
    _ambienceVolume = next;
    GetWorld().Get<engine::Audio>().SetVolume(_ambienceVoice, _ambienceVolume);
}

}  // namespace game
