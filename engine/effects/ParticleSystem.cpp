/*
 * Runs a particle effect on the CPU: Update passes the frame's delta to Simulate, which moves and
 * retires the live particles, then works out how many new ones are due and has Emit create them.
 * Play starts a cycle and wakes the updates; once the effect has stopped and its last particle is
 * gone, Update puts them to sleep again. Colour and size over life are not stored but computed on
 * request from a particle's age.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Linear between evenly spaced keys, t in 0..1.
template <class T>
T Sample(const PooledVector<T>& keys, float t) {
    // A single key has no neighbour to blend with, and size() - 2 would wrap around. The list must
    // not be empty; ColorOf and SizeOf check that before calling.
    if (keys.size() == 1) return keys.front();
    float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // Capping at the second-last key keeps first + 1 in range at t = 1. With 3 keys, t = 0.75
    // gives at = 1.5, halfway between keys 1 and 2; t = 1 gives first = 1 and f = 1, the last key.
    auto first = std::min(static_cast<std::size_t>(at), keys.size() - 2);
    float f = at - static_cast<float>(first);
    return keys[first] * (1 - f) + keys[first + 1] * f;
}

}  // namespace

// Starts a new cycle from time zero with its burst. Particles still alive from an earlier run stay
// and count towards maxParticles.
void ParticleSystem::Play() {
    _playing = true;
    // Update may have put itself to sleep after the previous run, and would not move the new
    // particles without this.
    WakeUpdates();
    _time = 0;
    _emissionCarry = 0;
    Emit(burstCount);
}

// Ends emission only; live particles keep moving in Simulate until their lifetimes run out.
void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() {
    _playing = false;
    _particles.clear();
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

// Hidden particles would reappear stale when the object is shown again.
void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Update() {
    // A spent effect has nothing to do until it plays again.
    if (!_playing && _particles.empty()) {
        SleepUpdates();
        return;
    }
    Simulate(GetWorld().GetTime().DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0 || (!_playing && _particles.empty())) return;  // a spent effect has nothing to move
    // The floor at zero stops a large drag or a long step from reversing the motion: drag 2 over
    // 0.1 s keeps 0.8 of the velocity, over 1 s it keeps none.
    float keep = std::max(0.0f, 1.0f - main.drag * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= main.gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles; new ones
    // are added afterwards and so do not age in the step that creates them.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;

    float before = _time;
    _time += dt;
    // Counts just the part of the step that lies within the duration: from 4.9 to 5.1 with a
    // duration of 5, that is 0.1 s.
    float emitting = std::min(_time, main.duration) - std::min(before, main.duration);
    _emissionCarry += std::max(0.0f, emitting) * std::max(0.0f, emissionRate);
    // Whole particles are emitted and the fraction is carried over. At 10 per second and 0.016 s
    // steps, 0.16 is owed per step, so the seventh step reaches 1.12, emits one and keeps 0.12.
    int due = static_cast<int>(_emissionCarry);
    _emissionCarry -= static_cast<float>(due);
    Emit(due);
    if (_time < main.duration) return;
    // A zero duration cannot loop, as fmod by zero gives NaN; such an effect ends after its first
    // step.
    if (main.loop && main.duration > 0) {
        // Keeps the overshoot, so 5.1 with a duration of 5 continues at 0.1 and cycles do not
        // drift.
        _time = std::fmod(_time, main.duration);
        Emit(burstCount);
    } else {
        _playing = false;
    }
}

float ParticleSystem::NextRandom() {
    if (_random == 0) {  // first use: a sequence of this system's own
        ObjectId id = GetGameObject().Id();
        _random = (id.index * 2654435761u) ^ (id.generation * 40503u) ^ 0x5bd1e995u;
        // Xorshift never leaves zero, and zero also marks the generator as unseeded here.
        if (_random == 0) _random = 1;
    }
    // xorshift32
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, and dividing by 2 to the 24th keeps the result below 1.
    return static_cast<float>(_random >> 8) / 16777216.0f;
}

void ParticleSystem::Emit(int count) {
    // The room left can be negative if maxParticles was lowered while particles were alive; the
    // next line then emits nothing.
    count = std::min(count, main.maxParticles - static_cast<int>(_particles.size()));
    if (count <= 0) return;
    const Transform& transform = GetTransform();
    // The 3x3 part drops the translation, so it turns and scales offsets and directions; the
    // origin is added separately.
    glm::mat3 axes(transform.LocalToWorld());
    glm::vec3 origin = transform.Position();
    for (int i = 0; i < count; ++i) {
        float turn = NextRandom() * glm::two_pi<float>();
        glm::vec3 offset{0};
        glm::vec3 direction{0, 1, 0};
        switch (shape.shape) {
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                float y = shape.shape == ParticleShape::Sphere ? NextRandom() * 2 - 1 : NextRandom();
                // Radius of the unit sphere's slice at height y, so the direction has length 1.
                float r = std::sqrt(std::max(0.0f, 1 - y * y));
                direction = {r * std::cos(turn), y, r * std::sin(turn)};
                offset = direction * shape.radius * NextRandom();
                break;
            }
            case ParticleShape::Cone: {
                // The same turn serves the tilt and the disc offset below, so each particle leans
                // outwards on its own side of the axis.
                float off = glm::radians(shape.angle) * std::sqrt(NextRandom());
                direction = {std::sin(off) * std::cos(turn), std::cos(off), std::sin(off) * std::sin(turn)};
                // The square root spreads points evenly over the disc's area: a draw of 0.25 gives
                // half the radius, which encloses a quarter of the disc.
                float r = shape.radius * std::sqrt(NextRandom());
                offset = {r * std::cos(turn), 0, r * std::sin(turn)};
                break;
            }
            case ParticleShape::Circle:
                direction = {std::cos(turn), 0, std::sin(turn)};
                offset = direction * shape.radius;
                break;
            case ParticleShape::Box:
                offset = (glm::vec3(NextRandom(), NextRandom(), NextRandom()) - 0.5f) * shape.box;
                break;
        }
        Particle p;
        p.position = origin + axes * offset;
        // With a start speed of 5, a spread of 0.4 and a draw of 0.5, the speed is 5 * (1 - 0.2) =
        // 4.
        float speed = main.startSpeed * (1 - main.startSpeedSpread * NextRandom());
        // Normalizing after the transform keeps the object's scale out of the speed, though it
        // still scales the offset.
        p.velocity = glm::normalize(axes * direction) * speed;
        // The floor keeps the lifetime above zero, since ColorOf and SizeOf divide by it.
        p.lifetime = std::max(1e-3f, main.startLifetime * (1 - main.startLifetimeSpread * NextRandom()));
        p.size = main.startSize;
        if (randomColors.empty())
            p.color = main.startColor;
        else
            p.color = randomColors[std::min(
                randomColors.size() - 1,
                static_cast<std::size_t>(NextRandom() * static_cast<float>(randomColors.size())))];
        _particles.push_back(p);
    }
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    if (colorOverLifetime.empty()) return particle.color;
    return particle.color * Sample(colorOverLifetime, particle.age / particle.lifetime);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    if (sizeOverLifetime.empty()) return particle.size;
    return particle.size * Sample(sizeOverLifetime, particle.age / particle.lifetime);
}

void ParticleSystem::MainModule::Describe(TypeBuilder<MainModule>& type) {
    type.Record()
        .Field("duration", &MainModule::duration)
        .Field("loop", &MainModule::loop)
        .Field("playOnAwake", &MainModule::playOnAwake)
        .Field("startLifetime", &MainModule::startLifetime)
        .Field("startSpeed", &MainModule::startSpeed)
        .Field("startSize", &MainModule::startSize)
        .Field("startColor", &MainModule::startColor)
        .Field("maxParticles", &MainModule::maxParticles)
        .Field("startSpeedSpread", &MainModule::startSpeedSpread)
        .Field("startLifetimeSpread", &MainModule::startLifetimeSpread)
        .Field("gravity", &MainModule::gravity)
        .Field("drag", &MainModule::drag);
}

void ParticleSystem::ShapeModule::Describe(TypeBuilder<ShapeModule>& type) {
    type.Record()
        .Field("shape", &ShapeModule::shape)
        .Field("radius", &ShapeModule::radius)
        .Field("angle", &ShapeModule::angle)
        .Field("box", &ShapeModule::box);
}

// Lists the authored settings; play state, random state and live particles are not among the
// fields.
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("main", &ParticleSystem::main)
        .Field("shape", &ParticleSystem::shape)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("randomColors", &ParticleSystem::randomColors)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

}  // namespace engine
