// AnimatorController: an authored state machine for Animators, one layer of it.
//
// Parameters (float, bool, trigger) are what the game sets. States each play an optional
// clip; a state may instead be posed by a float parameter (timeParameter: the clip is
// sampled at the parameter's value in seconds, so a blend over looks 0..4 is a clip four
// seconds long). Transitions go from a named state, or from any state when `from` is
// empty, when all their conditions hold (and, with afterClip, once the source state's
// clip has played to its end). A trigger stays set until a transition uses it.
//
// "On trigger Merge play clip Pop, then go back to Idle":
//   controller.AddTrigger("Merge");
//   controller.AddState("Idle");
//   controller.AddState("Pop", popClip);
//   controller.OnTrigger("Merge", "Pop");                 // from any state
//   controller.AddTransition({.from = "Pop", .to = "Idle", .afterClip = true});
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    bool defaultBool = false;

    static void Describe(TypeBuilder<AnimatorParameter>& type);
};

// If / IfNot for bools (If alone for triggers); Greater / Less for floats.
enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    std::string parameter{};
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;

    static void Describe(TypeBuilder<AnimatorCondition>& type);
};

struct AnimatorState {
    std::string name{};
    AnimationClipRef clip{};
    float speed = 1;
    std::string timeParameter{};  // a float parameter that poses the clip instead of time

    static void Describe(TypeBuilder<AnimatorState>& type);
};

struct AnimatorTransition {
    std::string from{};  // empty: from any state
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool afterClip = false;

    static void Describe(TypeBuilder<AnimatorTransition>& type);
};

class AnimatorController : public Asset {
public:
    std::string name{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};  // tried in order, any-state ones first
    std::string defaultState{};                     // empty: the first state

    AnimatorController& AddTrigger(std::string parameterName);
    AnimatorController& AddBool(std::string parameterName, bool defaultValue = false);
    AnimatorController& AddFloat(std::string parameterName, float defaultValue = 0);
    AnimatorController& AddState(std::string stateName, AnimationClipRef clip = nullptr);
    AnimatorController& AddTransition(AnimatorTransition transition);
    // From any state to `state` when the trigger is set.
    AnimatorController& OnTrigger(std::string trigger, std::string state);

    const AnimatorParameter* FindParameter(std::string_view parameterName) const;
    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorState* DefaultState() const;

    // Throws std::invalid_argument naming the controller and the fault: duplicate or
    // unknown names, a condition that does not fit its parameter's type, an any-state
    // transition without conditions, a faulty clip.
    void Validate() const;

    static void Describe(TypeBuilder<AnimatorController>& type);
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

const char* ToString(AnimatorParameterType type);

}  // namespace engine
