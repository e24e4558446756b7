/*
 * Keeps a name table and a 32-row bit matrix in which bit b of row a says whether layers a and b
 * collide. Layer numbers pass Check before they index either array, so a bad one throws. Mask
 * turns names into bits through LayerOf, while Physics reads rows through CollisionMask and
 * compares Version to learn that its pairs need a full search.
 */
#include "engine/physics/CollisionLayers.h"

#include <stdexcept>

namespace engine {

CollisionLayers::CollisionLayers() {
    _names[0] = "Default";
    _matrix.fill(0xFFFFFFFFu);
}

void CollisionLayers::Check(int layer, const char* operation) {
    if (layer < 0 || layer >= kCount)
        throw std::out_of_range(std::string("CollisionLayers.") + operation + ": layer " + std::to_string(layer) +
                                " is not in 0-31");
}

const std::string& CollisionLayers::Name(int layer) const {
    Check(layer, "Name");
    return _names[static_cast<std::size_t>(layer)];
}

void CollisionLayers::SetName(int layer, std::string name) {
    Check(layer, "SetName");
    // Empty means unnamed, so several layers may share it. A refused name throws before the store
    // and leaves the table as it was.
    if (!name.empty())
        for (int i = 0; i < kCount; ++i)
            if (i != layer && _names[static_cast<std::size_t>(i)] == name)
                throw std::invalid_argument("CollisionLayers.SetName: layer name '" + name + "' is already layer " +
                                            std::to_string(i));
    _names[static_cast<std::size_t>(layer)] = std::move(name);
}

int CollisionLayers::LayerOf(std::string_view name) const {
    if (!name.empty())
        for (int i = 0; i < kCount; ++i)
            if (_names[static_cast<std::size_t>(i)] == name) return i;
    throw std::out_of_range("CollisionLayers: no layer named '" + std::string(name) + "'");
}

LayerMask CollisionLayers::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names) mask = mask | LayerMask::FromLayer(LayerOf(name));
    return mask;
}

bool CollisionLayers::Collide(int a, int b) const {
    Check(a, "Collide");
    Check(b, "Collide");
    return (_matrix[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

void CollisionLayers::SetCollide(int a, int b, bool collide) {
    Check(a, "SetCollide");
    Check(b, "SetCollide");
    auto& rowA = _matrix[static_cast<std::size_t>(a)];
    auto& rowB = _matrix[static_cast<std::size_t>(b)];
    // Both rows are written to keep the matrix symmetric: (2, 5, false) clears bit 5 of row 2 and
    // bit 2 of row 5.
    if (collide) {
        rowA |= 1u << b;
        rowB |= 1u << a;
    } else {
        rowA &= ~(1u << b);
        rowB &= ~(1u << a);
    }
    // Rises even when the bit already had that value.
    ++_version;
}

LayerMask CollisionLayers::CollisionMask(int layer) const {
    Check(layer, "CollisionMask");
    return {_matrix[static_cast<std::size_t>(layer)]};
}

}  // namespace engine
