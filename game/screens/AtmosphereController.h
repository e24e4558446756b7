// AtmosphereController: drives the authored atmosphere animation (sky, light, colours)
// from the player's currency, so the world changes its look as the player grows richer.
// Every frame the animator's "AtmosphereBlend" is damped towards the look of the
// currency band the player is in.
// The animation keys SunTurn, SunTint and Dusk, which act on the level's own sun (the
// light its world brings) from where and how its world set it, so a world keeps its own
// sun and still goes from morning to dusk; how dusk tints it is the world's own
// (LightingSettings::DuskTint).
// Depends on: LevelController (Currency, LevelFacade), engine/animation (Animator),
// engine/render (Light).
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
class Light;
}  // namespace engine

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

    // Keyed by the atmosphere animation: degrees added to the level sun's authored turn
    // (about x, down from the horizon, and about y), and its colour (rgb) and intensity (a)
    // as factors of the authored ones.
    glm::vec3 SunTurn{0};
    glm::vec4 SunTint{1, 1, 1, 1};
    // How far into dusk the day is (0 to 1): the share of the level's DuskTint applied on
    // top of SunTint.
    float Dusk = 0;

    static void Describe(engine::TypeBuilder<AtmosphereController>& type);

protected:
    void Update() override;
    // After the animation has keyed this frame's look.
    void LateUpdate() override;

private:
    // The level's sun and how its world set it, kept while that level is played.
    struct AuthoredSun {
        glm::vec3 eulerAngles{0};
        glm::vec4 color{1};
        float intensity = 1;
    };
    engine::Light* LevelSun();

    std::int32_t _currency = 0;
    engine::Ref<engine::Light> _sun;
    AuthoredSun _authored;
    // The sun search walks the level's hierarchy: it runs again only once the level changed,
    // or an object came, went, changed parent or turned active or inactive.
    struct SunSearch {
        const void* level = nullptr;
        std::uint64_t structure = 0;
        std::uint64_t hierarchy = 0;
        bool operator==(const SunSearch&) const = default;
    };
    SunSearch _sunSearch{nullptr, ~std::uint64_t{0}, 0};
    engine::Light* _sunFound = nullptr;
};

}  // namespace game
