/*
 * Plays sounds for a scene object through the world's Audio, holding only their handles. The main
 * voice is in _voice, where 0 means none, and one-shots gather in _oneShots beside it. Both kinds
 * start in StartVoice, and OnDisable stops them all. SetVolume and SetPitch store the value for
 * later starts and pass it to the main voice, not to the one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("clip", &AudioSource::clip)
        .Field("bus", &AudioSource::bus)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("placed", &AudioSource::placed)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Validate([](const AudioSource& s, ValidationContext& v) {
            // The negated test catches NaN as well.
            if (!(s.volume >= 0 && s.volume <= 1)) v.Error("volume", "must be between 0 and 1");
            if (!(s.pitch > 0)) v.Error("pitch", "must be above 0");
        });
}

int AudioSource::StartVoice(std::shared_ptr<const AudioClip> what, float gain, bool looping) {
    PlaySettings settings{bus, gain, pitch, looping, std::nullopt, nullptr};
    // Following the transform, rather than copying its position, lets the voice move with the
    // object.
    if (placed) settings.follow = &GetTransform();
    return GetWorld().Get<Audio>().Play(std::move(what), settings, GetGameObject().Name());
}

void AudioSource::Play() {
    if (!clip) throw std::logic_error("AudioSource on '" + GetGameObject().Name() + "' has no clip to play");
    // Without this the old handle would be overwritten and its voice could no longer be stopped
    // from here.
    Stop();
    _voice = StartVoice(clip, volume, loop);
}

void AudioSource::Stop() {
    // The voice may have ended by itself; Audio then ignores the handle.
    if (_voice) GetWorld().Get<Audio>().Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const { return _voice && GetWorld().Get<Audio>().IsPlaying(_voice); }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> other, float volumeScale) {
    Audio& audio = GetWorld().Get<Audio>();
    // Drops ended handles on each call, so the list does not grow with every one-shot ever played.
    std::erase_if(_oneShots, [&audio](int voice) { return !audio.IsPlaying(voice); });
    _oneShots.push_back(StartVoice(std::move(other), volume * volumeScale, false));
}

void AudioSource::SetVolume(float value) {
    // The field keeps the value as given while Audio clamps its own: 1.5 stays here but plays at
    // 1.
    volume = value;
    if (_voice) GetWorld().Get<Audio>().SetVolume(_voice, value);
}

void AudioSource::SetPitch(float value) {
    // Refused before it is stored, so the old pitch stays in force.
    if (!(value > 0))
        throw std::invalid_argument("AudioSource on '" + GetGameObject().Name() + "': a pitch must be above 0");
    pitch = value;
    if (_voice) GetWorld().Get<Audio>().SetPitch(_voice, value);
}

void AudioSource::OnEnable() {
    if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() {
    Audio& audio = GetWorld().Get<Audio>();
    Stop();
    for (int voice : _oneShots) audio.Stop(voice);
    _oneShots.clear();
}

}  // namespace engine
