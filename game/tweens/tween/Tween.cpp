/*
 * Holds what the concrete tween assets share: the description of the timing fields, the content
 * check of a target, and the helpers that find the engine and cast the target when a tween is
 * built. CheckTarget reports ahead of time what RequireTransform and RequireRect would throw
 * during play, so a change to one side needs the same change to the other.
 */
#include "game/tweens/tween/Tween.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/content/Prototype.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Tween::Describe(engine::TypeBuilder<Tween>& type) {
    type.Asset()
        .Field("Duration", &Tween::Duration)
        .Field("Delay", &Tween::Delay)
        .Field("Ease", &Tween::Ease)
        .Field("LoopCount", &Tween::LoopCount)
        .Field("LoopType", &Tween::LoopType)
        .Field("IgnoreTimeScale", &Tween::IgnoreTimeScale)
        .Validate([](const Tween& tween, engine::ValidationContext& v) {
            v.RequireSeconds("Duration", tween.Duration);
            v.RequireSeconds("Delay", tween.Delay);
        });
}

void Tween::CheckTarget(engine::ValidationContext& v, std::string_view field,
                        const engine::Ref<engine::Component>& target) const {
    const TargetKind needs = Needs();
    // An asset that accepts any target has nothing to check.
    if (needs == TargetKind::Any || !v.Objects()) return;  // targets are only known inside templates and scenes
    const char* kind = needs == TargetKind::Transform ? "Transform" : "RectTransform";
    const int object = v.ObjectOf(target);
    // This has to come before the cast below: a null component is taken there to mean a transform,
    // so a missing target must be ruled out first.
    if (object < 0) {
        v.Error(field, fmt::format("{} tweens a {}, and there is no target", Path(), kind));
        return;
    }
    const engine::Component* component = v.Resolve(target);  // null when the target is a transform
    // A transform is recognised by the null result, a UI rectangle by its type. A component of
    // another kind therefore fails both tests.
    const bool fits = needs == TargetKind::Transform ? component == nullptr
                                                     : dynamic_cast<const engine::RectTransform*>(component) != nullptr;
    if (!fits)
        v.Error(field, fmt::format("{} tweens a {}, which the target on '{}' is not", Path(), kind,
                                   v.Objects()->objects[static_cast<std::size_t>(object)].name));
}

engine::Tweens& Tween::EngineFor(const engine::Component* component) {
    // The component's own world is preferred, so its tween runs in the engine of that world even
    // when another world is current.
    return component ? component->GetWorld().Get<engine::Tweens>() : engine::Tweens::Current();
}

engine::Transform& Tween::RequireTransform(engine::Component* component, const char* asset) {
    // A dynamic_cast of null gives null, so one test catches both a missing component and one of
    // the wrong kind. The message tells them apart, as in "DORotator: missing target: no
    // component".
    auto* transform = dynamic_cast<engine::Transform*>(component);
    if (!transform)
        throw std::invalid_argument(std::string(asset) + ": missing target: " +
                                    (component ? "the component is not a Transform" : "no component"));
    return *transform;
}

engine::RectTransform& Tween::RequireRect(engine::Component* component, const char* asset) {
    auto* rect = dynamic_cast<engine::RectTransform*>(component);
    if (!rect)
        throw std::invalid_argument(std::string(asset) + ": missing target: " +
                                    (component ? "the component is not a RectTransform" : "no component"));
    return *rect;
}

}  // namespace game
