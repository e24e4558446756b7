#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/TypeRegistry.h"

namespace engine {

glm::vec4 AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    auto previous = next - 1;
    float span = next->time - previous->time;
    float f = span > 0 ? (time - previous->time) / span : 1.0f;
    return glm::mix(previous->value, next->value, f);
}

float AnimationClip::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const AnimationCurve& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::Validate() const {
    auto fail = [&](const std::string& what) { throw std::invalid_argument("animation clip '" + name + "': " + what); };
    if (length < 0) fail("negative length");
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto& keys = curves[i].keys;
        if (keys.empty()) fail("curve " + std::to_string(i) + " has no keys");
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].time < 0) fail("curve " + std::to_string(i) + " has a key before time 0");
            if (k > 0 && keys[k].time < keys[k - 1].time)
                fail("curve " + std::to_string(i) + " has keys out of time order");
        }
        if (curves[i].property == AnimatedProperty::ComponentValue &&
            (curves[i].component.empty() || curves[i].name.empty()))
            fail("curve " + std::to_string(i) + " names no component property");
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        if (e.time < 0) fail("event '" + e.method + "' before time 0");
        if (i > 0 && e.time < events[i - 1].time) fail("events out of time order");
        if (e.method.empty()) fail("an event names no method");
    }
}

void AnimationClip::Describe() { TypeBuilder<AnimationClip>("AnimationClip"); }

}  // namespace engine
