// OpenAlAudioBackend: the engine's voices played through OpenAL (OpenAL Soft on the
// desktop), which mixes, resamples, shifts pitch and places the sounds. Two ways out:
// the default sound device, or a loopback device (ALC_SOFT_loopback) that renders the
// mix into memory a frame at a time, for headless runs (--audio-out) and tests; the
// loopback never opens a sound device, and for a given run it renders the same samples.
// World axes are left-handed (+z ahead), OpenAL's right-handed: z is flipped on the way.
// Depends on: OpenAL (libopenal-dev), engine/audio.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace platform {

class OpenAlAudioBackend final : public engine::AudioBackend {
public:
    // Rendered stereo samples (interleaved left, right) as the loopback makes them.
    using Sink = std::function<void(std::span<const std::int16_t> samples)>;
    static constexpr int kLoopbackRate = 48000;

    // The default sound device; throws PlatformError when there is none.
    static std::unique_ptr<OpenAlAudioBackend> OpenDevice();
    // Renders into `sink`, `dt` seconds of stereo at `sampleRate` after every frame.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(Sink sink, int sampleRate = kLoopbackRate);
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    void Start(int voice, const engine::AudioClip& clip, const engine::VoiceState& state) override;
    void Update(int voice, const engine::VoiceState& state) override;
    void Stop(int voice) override;
    void SetListener(const engine::ListenerPose& pose) override;
    void EndFrame(double dt) override;

    int SampleRate() const { return _sampleRate; }
    std::size_t VoiceCount() const { return _sources.size(); }

private:
    struct Device;
    explicit OpenAlAudioBackend(std::unique_ptr<Device> device, Sink sink, int sampleRate);
    unsigned BufferFor(const engine::AudioClip& clip);
    void Apply(unsigned source, const engine::VoiceState& state, bool starting);

    std::unique_ptr<Device> _device;
    Sink _sink;
    int _sampleRate;
    double _owed = 0;  // fractional samples carried to the next frame
    std::vector<float> _mixed;
    std::vector<std::int16_t> _scratch;
    // Clips are content assets that live for the whole run, so their address names them.
    std::map<const engine::AudioClip*, unsigned> _buffers;
    std::map<int, unsigned> _sources;
    std::map<int, bool> _paused;
};

}  // namespace platform
