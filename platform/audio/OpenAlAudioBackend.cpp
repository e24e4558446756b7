/*
 * Plays the engine's voices through OpenAL, on a sound device or into memory. Start gives a voice
 * its own source and shares one buffer per clip; Update passes on new state, and Stop frees the
 * source but keeps the buffer. On a loopback device sound advances only in EndFrame, which turns
 * elapsed time into sample frames and hands 16-bit stereo to the sink. Positions and directions
 * get their z negated on the way in, because OpenAL's axes are right-handed.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define WC_AL_LOOPBACK 1
#else
// The browser's OpenAL plays through the page and has no loopback rendering.
#define WC_AL_LOOPBACK 0
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "platform/PlatformError.h"

namespace platform {

struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    // The order matters: a context is released before it is destroyed, and a device cannot be
    // closed while it still has a context.
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

namespace {

// How far a placed sound carries: full volume within 20 units (the camera stands about
// that far from the board), then a gentle fall.
constexpr float kReferenceDistance = 20;
// With the inverse clamped model the gain is 20 / (20 + 0.6 * (distance - 20)): 1 up to 20 units,
// 20 / 32 = 0.625 at 40.
constexpr float kRolloff = 0.6f;

// OpenAL keeps the first error until it is read, and reading clears it. The failure may therefore
// stem from an earlier unchecked call than the step named in the message.
void Check(const char* what) {
    if (ALenum error = alGetError(); error != AL_NO_ERROR)
        throw PlatformError(fmt::format("OpenAL: {} failed (error 0x{:x})", what, error));
}

ALCcontext* MakeContext(ALCdevice* device, const ALCint* attributes, const char* what) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        throw PlatformError(fmt::format("OpenAL: cannot make a context on {}", what));
    }
    // Acts on the current context, so it has to follow alcMakeContextCurrent.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return context;
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice() {
    // The caller says once that there is no sound; OpenAL Soft's own error lines would repeat it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) throw PlatformError("OpenAL: no sound device could be opened");
    device->context = MakeContext(device->device, nullptr, "the sound device");
    ALCint rate = 0;
    // No rate was asked for, so the one the device chose is read back.
    alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device), {}, rate));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(Sink sink, int sampleRate) {
    // Only OpenAL Soft's null backend is started: rendering into memory needs no other,
    // and probing the system's sound servers is what a headless run must not do.
    setenv("ALSOFT_DRIVERS", "null", 1);
#if !WC_AL_LOOPBACK
    (void)sink;
    (void)sampleRate;
    throw PlatformError("OpenAL: this build cannot render sound into memory (no ALC_SOFT_loopback)");
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw PlatformError("OpenAL: the ALC_SOFT_loopback extension is missing (OpenAL Soft is needed)");
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto device = std::make_unique<Device>();
    // Beyond rendering, this pointer marks the mode: EndFrame does nothing when it is null, as it
    // is for a device from OpenDevice.
    device->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !device->renderSamples) throw PlatformError("OpenAL: the loopback functions are missing");
    device->device = openLoopback(nullptr);
    if (!device->device) throw PlatformError("OpenAL: cannot open a loopback device");
    // No HRTF and no output limiter: a plain stereo mix, the same on every machine. Float
    // samples, made 16-bit here: OpenAL's own 16-bit output is dithered, so silence would hiss.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    // The attributes are pairs of key and value closed by 0. A loopback device has no format of
    // its own and takes channels, sample type and rate from them.
    device->context = MakeContext(device->device, attributes, "the loopback device");
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device), std::move(sink), sampleRate));
#endif
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device, Sink sink, int sampleRate)
    : _device(std::move(device)), _sink(std::move(sink)), _sampleRate(sampleRate) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    // The context is still alive here: _device is destroyed only after this body.
    for (auto& [voice, source] : _sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
}

unsigned OpenAlAudioBackend::BufferFor(const engine::AudioClip& clip) {
    // The key is the clip's address, so a clip has to stay where it is for as long as its buffer
    // is to be found.
    if (auto it = _buffers.find(&clip); it != _buffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    if (clip.Channels() > 2)
        throw PlatformError(fmt::format("OpenAL: {} has {} channels (1 or 2 play)", clip.Path(), clip.Channels()));
    // OpenAL copies the samples and wants their size in bytes: 1000 samples are 2000 bytes.
    alBufferData(buffer, format, clip.Samples().data(),
                 static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
    Check(("loading " + clip.Path()).c_str());
    _buffers.emplace(&clip, buffer);
    return buffer;
}

void OpenAlAudioBackend::Apply(unsigned source, const engine::VoiceState& state, bool starting) {
    alSourcef(source, AL_GAIN, state.gain);
    alSourcef(source, AL_PITCH, state.pitch);
    alSourcei(source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
    // A sound without a place is made relative to the listener and put at the origin, so it moves
    // along with the listener and loses nothing to distance.
    alSourcei(source, AL_SOURCE_RELATIVE, state.placed ? AL_FALSE : AL_TRUE);
    if (state.placed)
        alSource3f(source, AL_POSITION, state.position.x, state.position.y, -state.position.z);
    else
        alSource3f(source, AL_POSITION, 0, 0, 0);
    // These two are constants, so setting them once per source is enough.
    if (starting) {
        alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, kRolloff);
    }
}

void OpenAlAudioBackend::Start(int voice, const engine::AudioClip& clip, const engine::VoiceState& state) {
    // Frees the source of a voice number that is being reused; the map entry written below would
    // otherwise lose track of it.
    Stop(voice);
    const ALuint buffer = BufferFor(clip);
    ALuint source = 0;
    alGenSources(1, &source);
    Check("making a source");
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, state, true);
    // A voice that starts paused is only prepared; the Update that clears the pause plays it.
    if (!state.paused) alSourcePlay(source);
    Check(("playing " + clip.Path()).c_str());
    _sources[voice] = source;
    _paused[voice] = state.paused;
}

void OpenAlAudioBackend::Update(int voice, const engine::VoiceState& state) {
    auto it = _sources.find(voice);
    if (it == _sources.end()) return;
    Apply(it->second, state, false);
    bool& paused = _paused[voice];
    // Acts on changes only: alSourcePlay on a source that is already playing would start it again
    // from the beginning.
    if (state.paused != paused) {
        if (state.paused)
            alSourcePause(it->second);
        else
            alSourcePlay(it->second);
        paused = state.paused;
    }
}

void OpenAlAudioBackend::Stop(int voice) {
    auto it = _sources.find(voice);
    if (it == _sources.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    _sources.erase(it);
    _paused.erase(voice);
}

void OpenAlAudioBackend::SetListener(const engine::ListenerPose& pose) {
    // The engine looks along +z. Without rotation this gives a direction of (0, 0, -1) after the
    // sign change, which is OpenAL's own default view.
    const glm::vec3 at = pose.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = pose.rotation * glm::vec3(0, 1, 0);
    const ALfloat orientation[] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioBackend::EndFrame(double dt) {
    if (!_device->renderSamples) return;  // a real device plays by itself
    // The fraction of a frame is carried over so that sound keeps pace with time. At 22050 Hz and
    // 1/60 second, 367.5 frames are owed: 367 are rendered now and 368 next time.
    _owed += dt * _sampleRate;
    const auto frames = static_cast<std::size_t>(std::floor(_owed));
    if (frames == 0) return;
    _owed -= static_cast<double>(frames);
    // Two channels, so 367 frames need 734 values.
    _mixed.resize(frames * 2);
    _scratch.resize(frames * 2);
    _device->renderSamples(_device->device, _mixed.data(), static_cast<ALCsizei>(frames));
    // The upper limit is just below 1 because 1 * 32768 does not fit in 16 bits; it gives 32767,
    // while -1 gives -32768.
    for (std::size_t i = 0; i < _mixed.size(); ++i)
        _scratch[i] = static_cast<std::int16_t>(std::lround(std::clamp(_mixed[i], -1.0f, 32767.0f / 32768) * 32768));
    if (_sink) _sink(_scratch);
}

}  // namespace platform
