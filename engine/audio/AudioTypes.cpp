#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FileAssets.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void DescribeAudioTypes() {
    EnumBuilder<AudioBus>("AudioBus").Member("Music", AudioBus::Music).Member("Effects", AudioBus::Effects);
    // Clips are their own files (sounds/Merge.ogg), never a JSON asset: no makeAsset.
    TypeBuilder<AudioClip>("AudioClip").Base<Asset>().Info().isAsset = true;
    // The content issue names the file already.
    RegisterFileAsset(".ogg", [](std::string_view bytes, const std::string&) -> std::shared_ptr<Asset> {
        return AudioClip::DecodeVorbis(bytes, "");
    });
    TypeBuilder<AudioSource>("AudioSource");
    TypeBuilder<AudioListener>("AudioListener");
}

}  // namespace engine
