/*
 * Builds the unit meshes by appending vertices and then triangles that refer to them by index.
 * Flat faces go through Quad and Cap, while the round shapes step around the Y axis with Angle and
 * Around. Vertices are repeated wherever a normal or a texture coordinate must jump, as at the
 * edges of a cube or the seam of a cylinder. The order of the indices decides which side is the
 * front, so it has to agree with the normals.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform::Primitives {
namespace {

using glm::vec2;
using glm::vec3;

// Returns the new vertex's index, which stays valid as the mesh grows because vertices are only
// appended.
std::uint32_t Add(MeshData& mesh, vec3 position, vec3 normal, vec2 uv) {
    mesh.vertices.push_back({position, normal, glm::vec4(1), uv});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void Triangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The quad centre ± u ± v, facing u × v.
void Quad(MeshData& mesh, vec3 centre, vec3 u, vec3 v) {
    // u and v must be neither zero nor parallel, or the cross product has no direction to
    // normalise.
    vec3 normal = glm::normalize(glm::cross(u, v));
    std::uint32_t a = Add(mesh, centre - u - v, normal, {0, 0});
    std::uint32_t b = Add(mesh, centre + u - v, normal, {1, 0});
    std::uint32_t c = Add(mesh, centre + u + v, normal, {1, 1});
    std::uint32_t d = Add(mesh, centre - u + v, normal, {0, 1});
    // Both halves share the diagonal a to c and keep the quad's winding.
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}

// A point on the unit circle in XZ; angles grow counter-clockwise seen from above.
vec3 Around(float angle) { return {std::cos(angle), 0, -std::sin(angle)}; }

// i == segments gives the full turn, the closing copy of the first point; segments must not be 0.
float Angle(int i, int segments) { return glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments); }

// A flat disc at height y facing up (or down).
void Cap(MeshData& mesh, float y, bool up, int segments) {
    vec3 normal{0, up ? 1.0f : -1.0f, 0};
    std::uint32_t centre = Add(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    // The rim starts right after the centre, wherever the mesh had got to, so a cap can be added
    // to a mesh that already has sides.
    std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        vec3 rim = Around(Angle(i, segments)) * 0.5f;
        Add(mesh, rim + vec3(0, y, 0), normal, {0.5f + rim.x, 0.5f - rim.z});
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = first + static_cast<std::uint32_t>(i);
        // Seen from below the rim runs clockwise, so the downward cap swaps two corners to face
        // out.
        if (up)
            Triangle(mesh, centre, a, a + 1);
        else
            Triangle(mesh, centre, a + 1, a);
    }
}

}  // namespace

MeshData Box() {
    MeshData mesh;
    const vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    // In each call the second argument crossed with the third points outward: here -z × y is +x.
    // Four vertices a face keep the edges sharp, 24 in all.
    Quad(mesh, x, -z, y);
    Quad(mesh, -x, z, y);
    Quad(mesh, y, x, -z);
    Quad(mesh, -y, x, z);
    Quad(mesh, z, x, y);
    Quad(mesh, -z, -x, y);
    return mesh;
}

// Needs at least 2 rings: with 1, both pole tests below fail and no triangle is made. The defaults
// give 17 * 25 = 425 vertices and 720 triangles.
MeshData Sphere(int rings, int segments) {
    MeshData mesh;
    for (int ring = 0; ring <= rings; ++ring) {
        float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        // The last column repeats the first position with u = 1, so the texture does not run
        // backwards across the final segment.
        for (int s = 0; s <= segments; ++s) {
            vec3 normal = Around(Angle(s, segments)) * std::sin(polar) + vec3(0, std::cos(polar), 0);
            Add(mesh, normal * 0.5f, normal,
                {static_cast<float>(s) / static_cast<float>(segments),
                 1.0f - static_cast<float>(ring) / static_cast<float>(rings)});
        }
    }
    // Rows are segments + 1 long: with 24 segments, at(1, 0) is 25.
    auto at = [segments](int ring, int s) { return static_cast<std::uint32_t>(ring * (segments + 1) + s); };
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t top0 = at(ring, s), top1 = at(ring, s + 1);
            std::uint32_t bottom0 = at(ring + 1, s), bottom1 = at(ring + 1, s + 1);
            // In the top row top0 and top1 are both the pole, and in the bottom row bottom0 and
            // bottom1 are, so the triangle using both would have no area and is left out.
            if (ring > 0) Triangle(mesh, bottom0, top1, top0);
            if (ring < rings - 1) Triangle(mesh, bottom0, bottom1, top1);
        }
    return mesh;
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    for (int i = 0; i <= segments; ++i) {
        vec3 normal = Around(Angle(i, segments));
        float u = static_cast<float>(i) / static_cast<float>(segments);
        Add(mesh, normal * 0.5f + vec3(0, -0.5f, 0), normal, {u, 0});
        Add(mesh, normal * 0.5f + vec3(0, 0.5f, 0), normal, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Side vertices come in bottom, top pairs: i = 1 uses 2 and 3, then 4 and 5 for the next
        // pair.
        auto bottom0 = static_cast<std::uint32_t>(2 * i), top0 = bottom0 + 1;
        auto bottom1 = bottom0 + 2, top1 = bottom0 + 3;
        Triangle(mesh, bottom0, bottom1, top1);
        Triangle(mesh, bottom0, top1, top0);
    }
    // The caps bring their own rim vertices, because their normals point along Y and the side's
    // point outward.
    Cap(mesh, 0.5f, true, segments);
    Cap(mesh, -0.5f, false, segments);
    return mesh;
}

MeshData Cone(int segments) {
    MeshData mesh;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    for (int i = 0; i < segments; ++i) {
        float a0 = Angle(i, segments), a1 = Angle(i + 1, segments), mid = (a0 + a1) * 0.5f;
        // From rim to apex the side runs 0.5 inward and 1 up; (1, 0.5) is at right angles to that,
        // as -0.5 + 0.5 = 0.
        auto slanted = [](float angle) { return glm::normalize(Around(angle) + vec3(0, 0.5f, 0)); };
        std::uint32_t b0 =
            Add(mesh, Around(a0) * 0.5f + vec3(0, -0.5f, 0), slanted(a0), {a0 / glm::two_pi<float>(), 0});
        std::uint32_t b1 =
            Add(mesh, Around(a1) * 0.5f + vec3(0, -0.5f, 0), slanted(a1), {a1 / glm::two_pi<float>(), 0});
        // One apex per segment, since each needs the normal and u of its own middle angle.
        std::uint32_t apex = Add(mesh, {0, 0.5f, 0}, slanted(mid), {mid / glm::two_pi<float>(), 1});
        Triangle(mesh, b0, b1, apex);
    }
    Cap(mesh, -0.5f, false, segments);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    // X crossed with -Z is +Y, so the single face looks up; there is no face underneath.
    Quad(mesh, vec3(0), {0.5f, 0, 0}, {0, 0, -0.5f});
    return mesh;
}

MeshData Ring(float innerRadius, int segments) {
    MeshData mesh;
    const vec3 up{0, 1, 0};
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        vec3 direction = Around(Angle(i, segments));
        Add(mesh, direction * 0.5f, up, {u, 1});
        // The default 0.35 puts the inner edge at 0.175. At 0 the inner points meet at the origin
        // and the second triangle of each segment has no area.
        Add(mesh, direction * (0.5f * innerRadius), up, {u, 0});
    }
    for (int i = 0; i < segments; ++i) {
        auto outer0 = static_cast<std::uint32_t>(2 * i), inner0 = outer0 + 1;
        auto outer1 = outer0 + 2, inner1 = outer0 + 3;
        Triangle(mesh, outer0, outer1, inner1);
        Triangle(mesh, outer0, inner1, inner0);
    }
    return mesh;
}

// Uses the default level of detail for each shape.
MeshData Make(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return Box();
        case PrimitiveShape::Sphere:
            return Sphere();
        case PrimitiveShape::Cylinder:
            return Cylinder();
        case PrimitiveShape::Cone:
            return Cone();
        case PrimitiveShape::Plane:
            return Plane();
        case PrimitiveShape::Ring:
            return Ring();
    }
    // Reached only by a value outside the enum, which gives an empty mesh.
    return {};
}

}  // namespace platform::Primitives
