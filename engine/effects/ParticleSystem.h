// ParticleSystem: the settings and play state of a particle effect; the front end emits
// and draws the particles from them. Like a freshly shown effect, it restarts whenever it
// is enabled (its object activated) when playOnAwake is set, so switching an effect's
// object off and on again replays it.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Color.h"

namespace engine {

template <class T>
class TypeBuilder;

class ParticleSystem final : public Behaviour {
public:
    // The main module: what every new particle starts with.
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Colors::White;
        int maxParticles = 1000;

        static void Describe(TypeBuilder<MainModule>& type);
    };
    MainModule main;
    float emissionRate = 10;  // particles per second while playing

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Seconds since the last Play, wrapping at the duration when looping.
    float PlaybackTime() const { return _time; }

    void OnEnable() override;
    void Update() override;

    static void Describe(TypeBuilder<ParticleSystem>& type);

private:
    bool _playing = false;
    float _time = 0;
};

}  // namespace engine
