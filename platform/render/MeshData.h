// MeshData: triangles in the renderer's one vertex format (position, normal, colour, uv),
// on the CPU. Built-in primitives are made as MeshData; any other mesh (the engine's) is
// converted to it and uploaded the same way (GpuMesh).
#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace platform {

struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec4 colour{1};
    glm::vec2 uv{0};
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise from outside
};

// What changes between the copies of a mesh drawn in one instanced draw (attributes 4 to 11).
struct MeshInstance {
    glm::mat4 model{1};
    glm::vec4 colour{1};
    glm::vec4 emission{0};  // w: how much of the environment the surface mirrors
    glm::vec4 fillColour{0};
    float fillHeight = -1e30f;
};

}  // namespace platform
