/*
 * Holds the process-wide table and its exact-match look-up, null for an unknown pair.
 */
#include "engine/animation/AnimatableProperties.h"

namespace engine {

AnimatableProperties& AnimatableProperties::Global() {
    static AnimatableProperties properties;
    return properties;
}

const AnimatableProperties::Binding* AnimatableProperties::Find(std::string_view type,
                                                                std::string_view property) const {
    // The map's keys own their strings, so both views are copied first.
    auto it = _bindings.find(std::pair<std::string, std::string>(type, property));
    return it == _bindings.end() ? nullptr : &it->second;
}

}  // namespace engine
