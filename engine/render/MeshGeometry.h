// MeshGeometry: the triangles of a Mesh, for a renderer to upload. Every part becomes
// one section (drawn with its material slot); vertices carry the part's tint. Each
// triangle (a, b, c) faces outward: cross(b - a, c - a) points away from the solid.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    Color color = Colors::White;
};

struct MeshSection {
    int materialSlot = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<MeshSection> sections;

    // `segments` is the number of steps around round primitives (at least 3).
    static MeshGeometry Build(const Mesh& mesh, int segments = 24);
};

}  // namespace engine
