/*
 * Turns a mesh's primitives into one vertex and index list. For each part, Build fills a fresh
 * Builder with the shape in its own unit space, moves the vertices by the part's matrix, then
 * appends them with shifted indices and one section. The shape functions only supply positions and
 * outward normals; Builder::Triangle picks the winding from those normals. A mesh that carries a
 * model is returned as a copy of the model's triangles.
 */
#include "engine/render/MeshGeometry.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Primitives are built in their own space, then placed; the triangle's intended facing
// comes from its vertex normals, so the winding never depends on how a loop was written.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Never shares vertices by itself: corners at one position with different normals stay
    // separate, which keeps box edges and cap rims sharp.
    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
        vertices.push_back({position, glm::normalize(normal), Colors::White});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        glm::vec3 face = glm::cross(pb - pa, pc - pa);
        // The squared length of the cross product is compared, so triangles with a cross product
        // shorter than about 1e-7 are dropped.
        if (glm::dot(face, face) < 1e-14f) return;  // collapsed at a pole or apex
        glm::vec3 facing = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // For an upward normal, a face vector pointing down gives a negative dot, and swapping two
        // corners flips it.
        if (glm::dot(face, facing) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, since the split runs along a-c; a
    // crossed order would make the halves overlap.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Angle 0 lies on +X and a quarter turn on +Z. With radius 1 and y 0 it also serves as a sideways
// normal.
glm::vec3 Ring(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

void BuildBox(Builder& b) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n = axes[axis] * side;
            // For axis 0 and side 1, the centre c is (0.5, 0, 0), u runs along Y and v along Z.
            // Each face gets its own four vertices.
            glm::vec3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f, c = n * 0.5f;
            b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n), b.Vertex(c - u + v, n));
        }
}

void BuildPlane(Builder& b) {
    glm::vec3 n{0, 1, 0};
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
           b.Vertex({-0.5f, 0, 0.5f}, n));
}

void BuildCap(Builder& b, int segments, float y, float facing) {
    glm::vec3 n{0, facing, 0};
    std::uint32_t centre = b.Vertex({0, y, 0}, n);
    std::uint32_t previous = b.Vertex(Ring(0, 0.5f, y), n);
    for (int i = 1; i <= segments; ++i) {
        // The modulo brings the last step back to angle 0, so the rim closes on exactly the
        // starting position.
        float angle = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
        std::uint32_t current = b.Vertex(Ring(angle, 0.5f, y), n);
        b.Triangle(centre, previous, current);
        previous = current;
    }
}

void BuildCylinder(Builder& b, int segments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 n0 = Ring(a0, 1, 0), n1 = Ring(a1, 1, 0);
        b.Quad(b.Vertex(Ring(a0, 0.5f, -0.5f), n0), b.Vertex(Ring(a1, 0.5f, -0.5f), n1),
               b.Vertex(Ring(a1, 0.5f, 0.5f), n1), b.Vertex(Ring(a0, 0.5f, 0.5f), n0));
    }
    BuildCap(b, segments, 0.5f, 1);
    BuildCap(b, segments, -0.5f, -1);
}

void BuildCone(Builder& b, int segments) {
    // Radius 0.5 over height 1: the slant normal rises by radius / height per unit outward.
    auto slant = [](float angle) { return Ring(angle, 1, 0) + glm::vec3(0, 0.5f, 0); };
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The apex has no single normal, so each side triangle gets its own apex vertex, facing
        // the middle of its step.
        float mid = (a0 + a1) / 2;
        b.Triangle(b.Vertex(Ring(a0, 0.5f, -0.5f), slant(a0)), b.Vertex(Ring(a1, 0.5f, -0.5f), slant(a1)),
                   b.Vertex({0, 0.5f, 0}, slant(mid)));
    }
    BuildCap(b, segments, -0.5f, -1);
}

void BuildSphere(Builder& b, int segments) {
    // With 3 segments the division gives 1, which would leave only the two poles and no surface; 2
    // adds the equator.
    int rings = std::max(2, segments / 2);
    std::uint32_t start = static_cast<std::uint32_t>(b.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float polar = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        // The seam column is stored twice, making rows of segments + 1 vertices, the width that
        // `at` counts with. With 24 segments that is 13 rows of 25.
        for (int s = 0; s <= segments; ++s) {
            float azimuth = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // Polar angle 0 is the bottom pole, so rows run upwards. At either pole a row shares
            // one point, and Triangle drops the flat half of each quad there.
            glm::vec3 n = Ring(azimuth, std::sin(polar), -std::cos(polar));
            b.Vertex(n * 0.5f, n);
        }
    }
    auto at = [&](int r, int s) { return start + static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
}

void BuildPrimitive(Builder& b, PrimitiveType type, int segments) {
    switch (type) {
        case PrimitiveType::Box:
            BuildBox(b);
            return;
        case PrimitiveType::Cylinder:
            BuildCylinder(b, segments);
            return;
        case PrimitiveType::Cone:
            BuildCone(b, segments);
            return;
        case PrimitiveType::Sphere:
            BuildSphere(b, segments);
            return;
        case PrimitiveType::Plane:
            BuildPlane(b);
            return;
    }
}

}  // namespace

MeshGeometry MeshGeometry::Build(const Mesh& mesh, int segments) {
    if (segments < 3) throw std::invalid_argument("mesh " + mesh.name + ": segments must be at least 3");
    if (mesh.model) return *mesh.model;
    MeshGeometry out;
    for (const MeshPart& part : mesh.parts) {
        Builder b;
        BuildPrimitive(b, part.primitive, segments);
        glm::mat4 m = Mesh::PartMatrix(part);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale; the
        // plain matrix would tilt them.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        // An odd number of negative scales mirrors: (-1, 1, 1) does, while (-1, -1, 1) is just a
        // half turn.
        bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        // Must be read before this part's vertices are appended. After one box (24 vertices, 36
        // indices) the next part has base 24 and firstIndex 36.
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (MeshVertex v : b.vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1));
            v.normal = glm::normalize(normalMatrix * v.normal);
            v.color = part.color;
            out.vertices.push_back(v);
        }
        MeshSection section{part.materialSlot, static_cast<std::uint32_t>(out.indices.size()),
                            static_cast<std::uint32_t>(b.indices.size())};
        for (std::size_t i = 0; i < b.indices.size(); i += 3) {
            // A mirroring placement turns every triangle inside out; turn it back.
            std::uint32_t a = b.indices[i], c1 = b.indices[i + 1], c2 = b.indices[i + 2];
            if (mirrored) std::swap(c1, c2);
            out.indices.insert(out.indices.end(), {base + a, base + c1, base + c2});
        }
        out.sections.push_back(section);
    }
    return out;
}

}  // namespace engine
