// AnimationSystem: steps every enabled Animator once per frame, in the world's Animation
// phase, in the order they were enabled. Made on first use (world.Get<AnimationSystem>()).
#pragma once
#include <cstdint>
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

    // An animator leaves in OnDisable, before it can be destroyed, so while none has left
    // since a step began the pointers of the list are all alive; after a removal the rest of
    // the step looks each one up by its id. A step walks the list in place: one that leaves
    // during it has its pointer cleared (its id stays for the look-up), and the cleared
    // entries go when the step ends.
    struct Entry {
        Animator* animator;
        ObjectId id;
    };
    World& _world;
    int _phaseToken;
    std::vector<Entry> _animators;
    bool _stepping = false;
    bool _leftDuringStep = false;
    std::uint64_t _removals = 0;
};

}  // namespace engine
