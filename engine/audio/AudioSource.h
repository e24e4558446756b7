// AudioSource: a sound on a scene object. It plays its clip on its bus with its volume,
// pitch and loop flag, straight in both ears or, when `placed`, from the object's place
// in the world (followed while it plays). PlayOneShot lays another clip over it.
// Disabling or destroying the source stops what it plays.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    AudioBus bus = AudioBus::Effects;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool placed = false;
    bool playOnEnable = false;

    // Starts the clip from its beginning (stopping what the source played before).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Another clip over whatever plays, at this source's settings times `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> other, float volumeScale = 1);
    // Applies volume and pitch to what plays now.
    void SetVolume(float value);
    void SetPitch(float value);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& type);

private:
    int StartVoice(std::shared_ptr<const AudioClip> what, float gain, bool looping);

    int _voice = 0;
    std::vector<int> _oneShots;
};

}  // namespace engine
