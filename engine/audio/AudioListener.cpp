/*
 * Hands its object's transform to Audio as the listener when enabled and withdraws it when
 * disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::Describe(TypeBuilder<AudioListener>& type) { type.Base<Behaviour>().Component(); }

void AudioListener::OnEnable() { GetWorld().Get<Audio>().SetListener(&GetTransform()); }

void AudioListener::OnDisable() {
    Audio& audio = GetWorld().Get<Audio>();
    // Another listener may have taken over since; its claim must stay.
    if (audio.Listener().Get() == &GetTransform()) audio.SetListener(nullptr);
}

}  // namespace engine
