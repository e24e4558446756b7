// AudioBackend: what plays the engine's voices on this platform (OpenAL on the desktop
// and the web; nothing in tests). The engine decides everything (what plays, how loud,
// at which pitch, when it ends); the backend only follows.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

// One voice as the backend should play it now.
struct VoiceState {
    float gain = 1;   // the source's volume times its bus's
    float pitch = 1;  // 2 plays an octave up and twice as fast
    bool loop = false;
    bool placed = false;  // heard from `position` in the world; else straight in both ears
    glm::vec3 position{0};
    bool paused = false;
};

struct ListenerPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `clip` outlives the voice (the engine holds it until Stop).
    virtual void Start(int voice, const AudioClip& clip, const VoiceState& state) = 0;
    virtual void Update(int voice, const VoiceState& state) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetListener(const ListenerPose& pose) = 0;
    // Once a frame, after every change of the frame: `dt` real seconds have passed.
    virtual void EndFrame(double /*dt*/) {}
};

// Plays nothing: tests, tools, and a desktop with no sound device.
class SilentAudioBackend final : public AudioBackend {
public:
    void Start(int, const AudioClip&, const VoiceState&) override {}
    void Update(int, const VoiceState&) override {}
    void Stop(int) override {}
    void SetListener(const ListenerPose&) override {}
};

}  // namespace engine
