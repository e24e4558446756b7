// ParticleSystem: the settings and play state of a particle effect, and its live particles.
// Like a freshly shown effect, it restarts whenever it is enabled (its object activated)
// when playOnAwake is set, so switching an effect's object off and on again replays it.
//
// Particles are simulated here, headless, in world space: each starts at the object's
// position (plus a point of its shape) moving out of the shape at the start speed, falls
// with gravity, slows with drag, and takes its colour and size over its life from the
// authored keys. The renderer only reads Particles(). Each system draws its randomness
// from a generator of its own, so effects never move the game's shared random sequence.
#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Color.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class ParticleShape {
    Sphere,      // out of a ball, every way
    Hemisphere,  // out of the upper half of a ball
    Cone,        // up within `angle` degrees of the object's y axis, from a disc of `radius`
    Circle,      // outwards from the edge of a flat ring of `radius` (a ring flash)
    Box,         // from a point inside `box` (centred), straight up
};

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
        float startSpeedSpread = 0;     // 0..1: each particle's speed is 1 - spread..1 of the start speed
        float startLifetimeSpread = 0;  // 0..1, the same for the lifetime
        float gravity = 0;              // units per second², downwards
        float drag = 0;                 // the share of speed lost per second

        static void Describe(TypeBuilder<MainModule>& type);
    };
    struct ShapeModule {
        ParticleShape shape = ParticleShape::Cone;
        float radius = 0.5f;
        float angle = 25;  // Cone: degrees off the axis
        glm::vec3 box{1, 1, 1};

        static void Describe(TypeBuilder<ShapeModule>& type);
    };
    struct Particle {
        glm::vec3 position{0};
        glm::vec3 velocity{0};
        Color color = Colors::White;  // the start colour (colour over life multiplies it)
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    MainModule main;
    ShapeModule shape;
    float emissionRate = 10;  // particles per second while playing
    int burstCount = 0;       // particles at once at the start of every cycle
    // Evenly spaced over a particle's life, multiplying its start colour / size; none keeps them.
    // The authored lists come from the pools: they are copied with every template copy.
    PooledVector<Color> colorOverLifetime;
    PooledVector<float> sizeOverLifetime;
    // A start colour picked at random per particle instead of startColor (confetti).
    PooledVector<Color> randomColors;

    void Play();
    void Stop();
    // Stops emitting and removes every particle.
    void Clear();
    bool IsPlaying() const { return _playing; }
    // Seconds since the last Play, wrapping at the duration when looping.
    float PlaybackTime() const { return _time; }

    const std::vector<Particle>& Particles() const { return _particles; }
    // What a particle looks like at its age, colour and size over its life applied.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;
    // Advances the particles and the emission by dt seconds (Update does, with the frame's delta).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeBuilder<ParticleSystem>& type);

private:
    void Emit(int count);
    float NextRandom();  // uniform in [0, 1)

    bool _playing = false;
    float _time = 0;
    float _emissionCarry = 0;  // the part of a particle the rate has owed since the last emit
    std::uint32_t _random = 0;
    std::vector<Particle> _particles;
};

}  // namespace engine
