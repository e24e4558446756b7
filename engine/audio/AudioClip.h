// AudioClip: one authored sound, decoded once when the content loads. A clip is an Ogg
// Vorbis file of the content folder (sounds/Merge.ogg) that the asset database reads
// as an asset of its own; the engine holds its samples, the platform plays them.
// Depends on: stb_vorbis (libstb-dev) for decoding.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    AudioClip() = default;
    AudioClip(int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Decodes Ogg Vorbis bytes; throws std::runtime_error (naming `name` unless empty) when
    // they do not decode.
    static std::shared_ptr<AudioClip> DecodeVorbis(std::string_view bytes, const std::string& name);

    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Interleaved 16-bit samples, channel after channel.
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    std::size_t FrameCount() const { return _channels ? _samples.size() / _channels : 0; }
    // Seconds at pitch 1.
    double Length() const { return _sampleRate ? static_cast<double>(FrameCount()) / _sampleRate : 0; }

private:
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<std::int16_t> _samples;
};

}  // namespace engine
