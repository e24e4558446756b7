// LayerMask: a set of the 32 scene-object layers, one bit per layer (bit n is layer n).
// Ray casts take one to choose what they may hit. Authored as a record: {"value": 2048}.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

template <class T>
class TypeBuilder;

struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Nothing() { return {0}; }
    static LayerMask FromLayer(int layer) {
        if (layer < 0 || layer > 31)
            throw std::out_of_range("LayerMask: layer " + std::to_string(layer) + " is not in 0-31");
        return {1u << layer};
    }

    // Layers outside 0-31 are in no mask.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {value | other.value}; }
    constexpr LayerMask operator&(LayerMask other) const { return {value & other.value}; }
    constexpr LayerMask operator~() const { return {~value}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

    static void Describe(TypeBuilder<LayerMask>& type);
};

}  // namespace engine
