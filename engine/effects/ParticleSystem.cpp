#include "engine/effects/ParticleSystem.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

void ParticleSystem::Play() {
    _playing = true;
    _time = 0;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!_playing) return;
    _time += GetWorld().GetTime().DeltaTime();
    if (_time < main.duration) return;
    if (main.loop && main.duration > 0)
        _time = std::fmod(_time, main.duration);
    else
        _playing = false;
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
        .Field("maxParticles", &MainModule::maxParticles);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("main", &ParticleSystem::main)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

}  // namespace engine
