/*
 * Builds the mesh of six primitive shapes and checks each for unit normals, a unit footprint
 * centred on the origin and triangles wound to match their normals.
 */
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

using namespace platform;

// Back faces are culled, so a triangle wound the wrong way is a hole in the mesh.
TEST(Primitives, EveryTriangleFacesTheWayItsNormalsPointAndStaysInTheUnitBox) {
    struct Case {
        const char* name;
        PrimitiveShape shape;
    };
    const Case cases[] = {{"box", PrimitiveShape::Box},           {"sphere", PrimitiveShape::Sphere},
                          {"cylinder", PrimitiveShape::Cylinder}, {"cone", PrimitiveShape::Cone},
                          {"plane", PrimitiveShape::Plane},       {"ring", PrimitiveShape::Ring}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = Primitives::Make(c.shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 min{1e9f}, max{-1e9f};
        for (auto& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
        }
        // Only x and z must span 1. Height is not checked, which lets flat shapes through.
        EXPECT_NEAR(max.x - min.x, 1.0f, 1e-4f);
        EXPECT_NEAR(max.z - min.z, 1.0f, 1e-4f);
        EXPECT_LE(glm::length(min + max), 1e-4f) << "centred on the origin";
        int wrong = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[i]];
            const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const Vertex& d = mesh.vertices[mesh.indices[i + 2]];
            // The cross product points to the side from which the corners run counter-clockwise,
            // and its length is twice the triangle's area, so a length near zero means a collapsed
            // triangle.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << i / 3;
            // The corner normals are summed because they may differ on curved shapes. A dot
            // product of exactly zero also counts as wrong.
            wrong += glm::dot(face, a.normal + b.normal + d.normal) <= 0 ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0);
    }
}
