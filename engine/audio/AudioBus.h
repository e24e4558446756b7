// AudioBus: the mix a sound belongs to. Each has its own volume (the player's music and
// effects settings), and focus loss pauses the music.
#pragma once

namespace engine {

enum class AudioBus { Music, Effects };

inline const char* AudioBusName(AudioBus bus) { return bus == AudioBus::Music ? "Music" : "Effects"; }

}  // namespace engine
