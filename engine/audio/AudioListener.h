// AudioListener: the ears of the world, on the main camera. Placed sounds are heard
// from where it stands and the way it faces; with none enabled the ears sit at the origin.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioListener final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioListener>& type);
};

}  // namespace engine
