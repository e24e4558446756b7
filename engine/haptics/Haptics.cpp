/*
 * Stamps each requested preset with both clocks and hands it to the one backend it owns. The
 * constructor makes a first backend and SetBackend refuses null, so Play needs no check.
 */
#include "engine/haptics/Haptics.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/haptics/DesktopHapticsBackend.h"

namespace engine {

Haptics::Haptics(World& world) : _world(world), _backend(std::make_unique<DesktopHapticsBackend>()) {}

void Haptics::Play(HapticPreset preset) {
    const Time& time = _world.GetTime();
    _backend->Play({preset, time.TimeAsDouble(), time.RealtimeAsDouble()});
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    if (!backend) throw std::invalid_argument("haptics: a backend is needed");
    // Destroys the previous backend, so references to it end here.
    _backend = std::move(backend);
}

}  // namespace engine
