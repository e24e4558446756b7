/*
 * Turns Ogg Vorbis bytes into a clip with all its samples in memory. DecodeVorbis lets stb_vorbis
 * decode the whole input, copies the result into a vector and builds the clip from it. Input that
 * gives no samples ends in an exception, so a caller never gets a null clip.
 */
#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#ifndef __EMSCRIPTEN__
#define STB_VORBIS_HEADER_ONLY  // the implementation is in Debian's libstb
#endif                          // (the browser build compiles it in here, from the header)
#include <stb_vorbis.h>

namespace engine {
namespace {

std::string Named(const std::string& name, const char* problem) {
    return name.empty() ? problem : fmt::format("{}: {}", name, problem);
}

}  // namespace

AudioClip::AudioClip(int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples)) {
    if (sampleRate <= 0 || channels <= 0) throw std::invalid_argument("an audio clip needs a sample rate and channels");
}

std::shared_ptr<AudioClip> AudioClip::DecodeVorbis(std::string_view bytes, const std::string& name) {
    // stb_vorbis takes the length as an int, which a larger size would not fit.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::runtime_error(Named(name, "too large to decode"));
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        std::free(decoded);
        throw std::runtime_error(Named(name, "does not decode as Ogg Vorbis"));
    }
    // `frames` counts samples per channel: 1000 stereo frames are 2000 values.
    std::vector<std::int16_t> samples(decoded, decoded + static_cast<std::size_t>(frames) * channels);
    // Freed before the next check, so that its throw does not leak the buffer.
    std::free(decoded);
    if (frames == 0) throw std::runtime_error(Named(name, "holds no samples"));
    return std::make_shared<AudioClip>(rate, channels, std::move(samples));
}

}  // namespace engine
