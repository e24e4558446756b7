/*
 * Evaluates curves, works out how long a clip plays, checks authored clips and describes the clip
 * types to the registry. Evaluation and duration both rely on keys being in time order, which
 * Validate enforces. The description of a clip runs Validate too, turning its exception into a
 * reported error, and then looks up the component properties that the curves name. Key values have
 * a field reader of their own, because content may write them as one number or as a list.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimatableProperties.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

glm::vec4 AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly after the time. The two returns above leave only times between
    // the first and last key, so there is a key on both sides. Of several keys at the same inner
    // time the last one counts, which makes a step in the curve.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    auto previous = next - 1;
    float span = next->time - previous->time;
    // With keys at 1 (value 0) and 3 (value 10), time 1.5 gives f = 0.5 / 2 = 0.25 and the value
    // 2.5.
    float f = span > 0 ? (time - previous->time) / span : 1.0f;
    return glm::mix(previous->value, next->value, f);
}

// An authored length wins even when keys or events lie beyond it. Otherwise the latest one
// decides: a last key at 0.8 and an event at 1.2 give 1.2. A clip with neither lasts 0.
float AnimationClip::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const AnimationCurve& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

// Stops at the first problem. Keys or events that share a time are accepted; only going back in
// time is refused.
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

namespace {

// A key's value: one number (a float, an active flag) or a list of up to four (a vector,
// a colour); the channels left out are 0.
class KeyValueField final : public FieldInfo {
public:
    KeyValueField() : FieldInfo("value") {}
    void Read(const Json& value, void* object, ReadContext& context) const override {
        glm::vec4& out = static_cast<Keyframe*>(object)->value;
        double number = 0;
        if (value.is_number()) {
            // The key is written only when the read succeeds, so a bad number leaves its value as
            // it was.
            if (context.ReadNumber(value, true, number)) out = glm::vec4(static_cast<float>(number), 0, 0, 0);
            return;
        }
        if (!value.is_array() || value.empty() || value.size() > 4) {
            context.Error("expected a number or a list of 1 to 4 numbers");
            return;
        }
        // Read into a local first, so a list that fails part way does not leave a half-written
        // key.
        glm::vec4 channels{0};
        if (context.ReadFloats(value, &channels[0], static_cast<int>(value.size()))) out = channels;
    }
    void Copy(void* to, const void* from) const override {
        static_cast<Keyframe*>(to)->value = static_cast<const Keyframe*>(from)->value;
    }
    // A key's value is plain numbers with no object ids in it, so there is nothing to remap.
    void Remap(void*, const ObjectId*) const override {}
};

}  // namespace

void Keyframe::Describe(TypeBuilder<Keyframe>& type) {
    type.Record().Field("time", &Keyframe::time);
    type.Info().fields.push_back(std::make_unique<KeyValueField>());
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& type) {
    type.Record()
        .Field("path", &AnimationCurve::path)
        .Field("property", &AnimationCurve::property)
        .Field("component", &AnimationCurve::component)
        .Field("name", &AnimationCurve::name)
        .Field("materialIndex", &AnimationCurve::materialIndex)
        .Field("keys", &AnimationCurve::keys);
}

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& type) {
    type.Record().Field("time", &AnimationEvent::time).Field("method", &AnimationEvent::method).Required();
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Base<Asset>()
        .Asset()
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events)
        .Validate([](const AnimationClip& clip, ValidationContext& v) {
            try {
                clip.Validate();
            } catch (const std::invalid_argument& e) {
                v.Error("", e.what());
            }
            // The animator binds these when the clip first plays and stops the game on one it
            // cannot find; the types register theirs with the game's types, before any content.
            for (std::size_t i = 0; i < clip.curves.size(); ++i) {
                const AnimationCurve& curve = clip.curves[i];
                // A curve without a component name is skipped here, since Validate refuses such a
                // clip.
                if (curve.property == AnimatedProperty::ComponentValue && !curve.component.empty() &&
                    !AnimatableProperties::Global().Find(curve.component, curve.name))
                    v.Error(fmt::format("curves/{}", i),
                            fmt::format("{}.{} is not a registered animatable property", curve.component, curve.name));
            }
        });
}

}  // namespace engine
