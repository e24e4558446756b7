// Rigidbody: marks an object as one physical body. Every collider on it or below it
// (down to the next body) belongs to it: contacts of those colliders are reported to
// the body's object too, ray hits name it, and colliders of one body never touch each
// other. Bodies are moved by their transforms; there is no simulated motion.
#pragma once
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;
    static void Describe(TypeBuilder<Rigidbody>& type);

protected:
    void OnAttached() override;
};

}  // namespace engine
