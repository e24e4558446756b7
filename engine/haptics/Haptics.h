// Haptics: the world's haptics service (world.Get<Haptics>()). Play asks the backend for
// one preset pulse, stamped with the game clock and real time. The backend is the desktop
// one until the platform layer or a test sets another.
#pragma once
#include <memory>
#include <utility>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class World;

class Haptics {
public:
    explicit Haptics(World& world);

    void Play(HapticPreset preset);

    void SetBackend(std::unique_ptr<HapticsBackend> backend);
    // Makes a backend of type B, uses it and hands it back (a test keeps the recorder).
    template <class B, class... Args>
    B& UseBackend(Args&&... args) {
        auto backend = std::make_unique<B>(std::forward<Args>(args)...);
        B& ref = *backend;
        SetBackend(std::move(backend));
        return ref;
    }
    HapticsBackend& Backend() const { return *_backend; }

private:
    World& _world;
    std::unique_ptr<HapticsBackend> _backend;
};

}  // namespace engine
