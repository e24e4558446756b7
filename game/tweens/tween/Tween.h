// Tween: the abstract tween asset. A settings asset, shared and read-only, that
// describes one kind of motion and builds a new engine tween of it for a target on
// request. The timing fields (Delay, Ease, LoopCount, LoopType, IgnoreTimeScale) are
// not applied by the assets: a single-tween entry of the player applies them, a
// sequence step ignores them. Depends on the tween engine (engine/tween).
#pragma once
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace engine {
class Component;
class ValidationContext;
class RectTransform;
class Transform;
class Tweens;
}  // namespace engine

namespace game {

class Tween : public engine::Asset {
public:
    ~Tween() override = default;

    float Duration = 0;  // seconds of one run; every asset hands it to the engine
    float Delay = 0;     // seconds before the start
    engine::Ease Ease = engine::Ease::Unset;
    std::int32_t LoopCount = 0;  // handed to the engine unchanged
    engine::LoopType LoopType = engine::LoopType::Restart;
    bool IgnoreTimeScale = false;  // true: runs on unscaled time

    // Builds a new engine tween acting on `component`, reading the target's current
    // state now. Throws std::invalid_argument for a missing target or one of the wrong
    // kind, except where an asset says otherwise.
    virtual engine::Tween GetTween(engine::Component* component) const = 0;
    enum class TargetKind { Any, Transform, RectTransform };
    // The target GetTween needs (RequireTransform, RequireRect); Any when it takes none too.
    virtual TargetKind Needs() const { return TargetKind::Any; }
    // What GetTween refuses, for the rules of the entries that play this asset: reports at
    // `field` a target that is missing or of the wrong kind.
    void CheckTarget(engine::ValidationContext& v, std::string_view field,
                     const engine::Ref<engine::Component>& target) const;

    static void Describe(engine::TypeBuilder<Tween>& type);

protected:
    // The tween engine of the component's world (the current world without a component).
    static engine::Tweens& EngineFor(const engine::Component* component);
    static engine::Transform& RequireTransform(engine::Component* component, const char* asset);
    static engine::RectTransform& RequireRect(engine::Component* component, const char* asset);
    // A move turned into a from-tween: with `setFrom`, from the absolute `fromValue`;
    // without, from the end back to where the target is.
    template <class V>
    static engine::Tween MadeFrom(engine::Tween tween, bool from, bool setFrom, const V& fromValue) {
        if (!from) return tween;
        return setFrom ? tween.From(fromValue) : tween.From();
    }
    // The engine's shake settings from an asset's fields; always the full randomness mode.
    static engine::ShakeOptions ShakeSettings(int vibrato, float randomness, bool snapping, bool fadeout) {
        return {vibrato, randomness, snapping, fadeout, engine::ShakeRandomnessMode::Full};
    }
    static engine::PunchOptions PunchSettings(int vibrato, int elasticity, bool snapping) {
        return {vibrato, static_cast<float>(elasticity), snapping};
    }
};

}  // namespace game
