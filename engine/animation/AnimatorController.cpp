/*
 * Builds an animator controller's parameters, states and transitions, looks them up by name and
 * checks that they fit together. The Add calls and OnTrigger append to the lists unchecked and
 * return the controller, so calls chain and a transition may name a state added later. Validate
 * then goes through parameters, states and transitions in that order and throws at the first
 * fault. The Describe functions register the fields with the type system, and the controller's own
 * also runs Validate and turns its exception into a reported error.
 */
#include "engine/animation/AnimatorController.h"

#include <set>
#include <stdexcept>

#include "engine/content/AssetRef.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

AnimatorController& AnimatorController::AddTrigger(std::string parameterName) {
    parameters.push_back({std::move(parameterName), AnimatorParameterType::Trigger});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string parameterName, bool defaultValue) {
    // Filled by member name because defaultFloat comes before defaultBool: a third value in the
    // braces, as AddFloat passes, would land in defaultFloat.
    AnimatorParameter p{std::move(parameterName), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string parameterName, float defaultValue) {
    parameters.push_back({std::move(parameterName), AnimatorParameterType::Float, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName, AnimationClipRef clip) {
    AnimatorState state;
    state.name = std::move(stateName);
    state.clip = std::move(clip);
    states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

// Leaves `from` empty, which makes this an any-state transition; the trigger condition is what
// lets it pass Validate.
AnimatorController& AnimatorController::OnTrigger(std::string trigger, std::string state) {
    AnimatorTransition transition;
    transition.to = std::move(state);
    transition.conditions.push_back({std::move(trigger), ConditionMode::If, 0});
    return AddTransition(std::move(transition));
}

// The first match wins, and null means none. The pointer goes into the vector, so adding a
// parameter can leave it dangling; FindState has the same limit for states.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// A named default that does not exist gives null; it does not fall back to the first state.
const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) return FindState(defaultState);
    return states.empty() ? nullptr : &states.front();
}

void AnimatorController::Validate() const {
    // Always throws, so the checks below may use a pointer once fail has ruled out null.
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument("animator controller '" + name + "': " + what);
    };
    std::set<std::string, std::less<>> seen;
    for (const AnimatorParameter& p : parameters)
        if (!seen.insert(p.name).second) fail("two parameters named '" + p.name + "'");
    // Cleared so that a state may share its name with a parameter; only duplicates within one list
    // are faults.
    seen.clear();
    for (const AnimatorState& s : states) {
        if (!seen.insert(s.name).second) fail("two states named '" + s.name + "'");
        if (s.clip) s.clip->Validate();
        if (!s.timeParameter.empty()) {
            const AnimatorParameter* p = FindParameter(s.timeParameter);
            if (!p || p->type != AnimatorParameterType::Float)
                fail("state '" + s.name + "' is posed by '" + s.timeParameter + "', which is no float parameter");
            if (!s.clip) fail("state '" + s.name + "' is posed by a parameter but has no clip");
        }
    }
    if (!defaultState.empty() && !FindState(defaultState)) fail("no default state '" + defaultState + "'");
    for (const AnimatorTransition& t : transitions) {
        std::string label = "transition " + (t.from.empty() ? std::string("from any state") : "from '" + t.from + "'") +
                            " to '" + t.to + "'";
        // Both ends are resolved before the afterClip check looks at the source state's clip.
        if (!t.from.empty() && !FindState(t.from)) fail(label + ": no state '" + t.from + "'");
        if (!FindState(t.to)) fail(label + ": no state '" + t.to + "'");
        // With a named source, an empty condition list is accepted, even without afterClip.
        if (t.from.empty() && t.conditions.empty()) fail(label + " has no condition and would fire every frame");
        if (t.from.empty() && t.afterClip) fail(label + ": afterClip needs a source state");
        if (t.afterClip && !t.from.empty() && FindState(t.from) && !FindState(t.from)->clip)
            fail(label + ": afterClip from a state without a clip");
        for (const AnimatorCondition& c : t.conditions) {
            const AnimatorParameter* p = FindParameter(c.parameter);
            if (!p) fail(label + ": no parameter '" + c.parameter + "'");
            // A condition's mode starts as If, so a float condition that leaves it unset fails
            // here. For a bool 'Open' tested with Greater from 'Idle' to 'Pop', the message ends
            // "transition from 'Idle' to 'Pop': the condition does not fit the bool 'Open'".
            bool fits = p->type == AnimatorParameterType::Trigger ? c.mode == ConditionMode::If
                        : p->type == AnimatorParameterType::Bool
                            ? c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot
                            : c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less;
            if (!fits) fail(label + ": the condition does not fit the " + ToString(p->type) + " '" + p->name + "'");
        }
    }
}

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
    type.Record()
        .Field("name", &AnimatorParameter::name)
        .Required()
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
    type.Record()
        .Field("parameter", &AnimatorCondition::parameter)
        .Required()
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
    type.Record()
        .Field("name", &AnimatorState::name)
        .Required()
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("timeParameter", &AnimatorState::timeParameter);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
    // Only `to` is required, since an empty `from` has a meaning of its own.
    type.Record()
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Required()
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("afterClip", &AnimatorTransition::afterClip);
}

// A transition without "from" is an any-state transition.
void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    type.Base<Asset>()
        .Asset()
        .Field("name", &AnimatorController::name)
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState)
        .Validate([](const AnimatorController& controller, ValidationContext& v) {
            // Validate stops at its first fault, so one run reports at most one error here, and
            // fixing it may reveal the next. Exceptions of other types pass through.
            try {
                controller.Validate();
            } catch (const std::invalid_argument& e) {
                v.Error("", e.what());
            }
        });
}

}  // namespace engine
