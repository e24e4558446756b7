// AtmosphereController: drives the authored atmosphere animation (sky, light, colours)
// from the player's currency, so the world changes its look as the player grows richer.
// Every frame the animator's "AtmosphereBlend" is damped towards the look of the
// currency band the player is in.
// Depends on: LevelController (Currency), engine/animation (Animator).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
}

namespace game {

class LevelController;

class AtmosphereController : public engine::Behaviour {
public:
    struct Look {
        float Target;       // the value of "AtmosphereBlend"
        float DampingTime;  // seconds
    };
    // The look for a currency: five stages up to 170,000, the first look again up to
    // 330,000 and the last one above it; the two steps towards the last look are slower.
    static Look LookFor(std::int32_t currency);

    engine::Ref<engine::Animator> _atmosphereAnimator;
    // Authored, not looked up: the scene names its level controller.
    engine::Ref<LevelController> _levelController;

    std::int32_t Currency() const { return _currency; }

    static void Describe(engine::TypeBuilder<AtmosphereController>& type);

protected:
    void Update() override;

private:
    std::int32_t _currency = 0;
};

}  // namespace game
