#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world)
    : _world(world), _phaseToken(world.AddPhaseHandler(FramePhase::Animation, [this] { Step(); })) {}

AnimationSystem::~AnimationSystem() { _world.RemovePhaseHandler(_phaseToken); }

void AnimationSystem::Add(Animator& animator) { _animators.emplace_back(animator); }

void AnimationSystem::Remove(Animator& animator) {
    std::erase_if(_animators, [&](const Ref<Animator>& a) { return a.Get() == &animator || !a; });
}

void AnimationSystem::Step() {
    // Events may enable or disable animators mid-step: step the ones enabled now.
    _stepping = _animators;
    const Time& time = _world.GetTime();
    for (const Ref<Animator>& ref : _stepping) {
        Animator* animator = ref.Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    }
}

}  // namespace engine
