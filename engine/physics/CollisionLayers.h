// CollisionLayers: the names of the 32 scene-object layers and which layers collide
// with which (a symmetric matrix; every pair collides until told otherwise). Layer 0
// is named "Default"; the others start unnamed. Trigger contacts happen only between
// colliding layers; ray casts choose their layers with a mask instead.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"

namespace engine {

class CollisionLayers {
public:
    static constexpr int kCount = 32;

    CollisionLayers();

    const std::string& Name(int layer) const;
    void SetName(int layer, std::string name);
    // Throws std::out_of_range naming the layer when no layer has that name.
    int LayerOf(std::string_view name) const;
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool collide);
    // The layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;
    // Rises with every SetCollide, so physics knows when the matrix changed.
    std::uint64_t Version() const { return _version; }

private:
    static void Check(int layer, const char* operation);
    std::array<std::string, kCount> _names;
    std::array<std::uint32_t, kCount> _matrix;
    std::uint64_t _version = 0;
};

}  // namespace engine
