// Audio: the world's sound service (world.Get<Audio>()). It owns the voices that play
// (a clip with its bus, volume, pitch, loop and, for a placed sound, a position or a
// transform to follow), the two bus volumes and the listener, and it keeps a record of
// every sound started so tests and scripted runs can check what was heard, when and at
// which pitch. Once a frame (the Render phase) it ends the voices whose clip has run
// out, pauses the music and the loops while the application is paused, and tells the
// backend. The backend is silent until the platform layer or a test sets another.
// Depends on: AudioBackend, AudioClip, engine/core (World, Ref, Transform).
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class Transform;

struct PlaySettings {
    AudioBus bus = AudioBus::Effects;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Placed: heard from here (or from `follow`, while it lives); else 2D.
    std::optional<glm::vec3> position = std::nullopt;
    Ref<Transform> follow = nullptr;
};

// One sound as it was started.
struct PlayedSound {
    double time = 0;      // the game clock
    double realtime = 0;  // the real-time clock
    std::string clip;     // its file in the content ("sounds/Merge.ogg")
    std::string label;    // what the game called it (a moment's name), or empty
    AudioBus bus = AudioBus::Effects;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool placed = false;
    glm::vec3 position{0};
};

class Audio {
public:
    explicit Audio(World& world);

    // Starts a voice and returns its handle (never 0). Throws std::invalid_argument for
    // no clip or a pitch that is not above 0.
    int Play(std::shared_ptr<const AudioClip> clip, const PlaySettings& settings, std::string label = {});
    void Stop(int voice);
    void StopAll();
    // Still sounding: looping, or its clip not yet run out. 0 and ended handles are not.
    bool IsPlaying(int voice) const;
    void SetVolume(int voice, float volume);
    void SetPitch(int voice, float pitch);
    void SetPosition(int voice, glm::vec3 position);
    // The voice's own volume (before its bus's); 0 for ended handles.
    float VolumeOf(int voice) const;
    std::size_t VoiceCount() const { return _voices.size(); }

    // 0 to 1 (clamped).
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return _busVolumes[Index(bus)]; }

    // The listener's transform (the main camera's, usually); none: at the origin.
    void SetListener(Ref<Transform> listener) { _listener = listener; }
    const Ref<Transform>& Listener() const { return _listener; }

    // The most recent sounds started, oldest first (the earliest are forgotten past kRecordLimit).
    const std::deque<PlayedSound>& Played() const { return _played; }
    void ClearPlayed() { _played.clear(); }
    static constexpr std::size_t kRecordLimit = 10000;

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    template <class B, class... Args>
    B& UseBackend(Args&&... args) {
        auto backend = std::make_unique<B>(std::forward<Args>(args)...);
        B& ref = *backend;
        SetBackend(std::move(backend));
        return ref;
    }
    AudioBackend& Backend() const { return *_backend; }

private:
    struct Voice {
        int id;
        std::shared_ptr<const AudioClip> clip;
        PlaySettings settings;
        double played = 0;  // seconds of the clip heard so far, at pitch 1
        bool paused = false;
    };
    static int Index(AudioBus bus) { return bus == AudioBus::Music ? 0 : 1; }
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    VoiceState StateOf(const Voice& voice) const;
    glm::vec3 PositionOf(const Voice& voice) const;
    bool Ended(const Voice& voice) const { return !voice.settings.loop && voice.played >= voice.clip->Length(); }
    void EndFrame();

    World& _world;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<Voice> _voices;
    int _nextVoice = 1;
    float _busVolumes[2] = {1, 1};
    Ref<Transform> _listener;
    std::deque<PlayedSound> _played;
};

}  // namespace engine
