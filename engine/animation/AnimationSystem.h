// AnimationSystem: steps every enabled Animator once per frame, in the world's Animation
// phase, in the order they were enabled. Made on first use (world.Get<AnimationSystem>()).
#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class World;
class Animator;

class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const { return _animators.size(); }

private:
    void Step();

    World& _world;
    int _phaseToken;
    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<Animator>> _stepping;
};

}  // namespace engine
