// AnimationClip: values keyed over time, and events that call a method at a time. A
// curve drives one property of the animator's object or of a child below it (by path):
// its local position, rotation (Euler degrees) or scale, its active flag, a material
// value through its renderer's property block, or a registered component property
// (AnimatableProperties, e.g. a car's CarSpeed). Between keys values move linearly;
// before the first key and after the last they hold.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class AnimatedProperty {
    LocalPosition,
    LocalEulerAngles,
    LocalScale,
    Active,
    ComponentValue,
    MaterialFloat,
    MaterialColor
};

struct Keyframe {
    float time = 0;
    glm::vec4 value{0};  // a float in x, a 3D vector in xyz, a colour in rgba; Active: x > 0.5

    // Authored as {"time": 0.5, "value": 1.2} or with a list of up to four numbers.
    static void Describe(TypeBuilder<Keyframe>& type);
};

struct AnimationCurve {
    std::string path{};  // "Body/Blade" below the animator's object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::string component{};  // ComponentValue: the registered type name, e.g. "Car"
    std::string name{};       // ComponentValue: the property ("CarSpeed"); Material*: the shader property
    int materialIndex = 0;    // Material*: the renderer's material slot
    std::vector<Keyframe> keys{};

    glm::vec4 Evaluate(float time) const;

    static void Describe(TypeBuilder<AnimationCurve>& type);
};

// Calls the named method (registered with the type registry) on every component of the
// animator's object that has it, when the clip's playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string method{};

    static void Describe(TypeBuilder<AnimationEvent>& type);
};

class AnimationClip : public Asset {
public:
    std::string name{};
    float length = 0;  // 0: up to the last key or event
    bool loop = false;
    std::vector<AnimationCurve> curves{};
    std::vector<AnimationEvent> events{};

    float Duration() const;
    // Throws std::invalid_argument naming the clip: keys or events out of time order,
    // negative times, a curve without keys.
    void Validate() const;

    static void Describe(TypeBuilder<AnimationClip>& type);
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
