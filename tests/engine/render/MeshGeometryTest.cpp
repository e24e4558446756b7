/*
 * Checks the vertices and indices that MeshGeometry::Build makes from a Mesh: the size of each
 * primitive, the facing of its triangles, and how the parts of a composed model become sections.
 * Facing is tested in one helper, which needs a centre point lying on the inner side of every
 * triangle it is given. The composed test cuts one part out of the combined buffers to use that
 * helper on it alone.
 */
#include "engine/render/MeshGeometry.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every triangle faces away from the solid's centre, and its normals agree.
void ExpectOutwardFacing(const MeshGeometry& g, glm::vec3 centre) {
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        const MeshVertex& a = g.vertices[g.indices[i]];
        const MeshVertex& b = g.vertices[g.indices[i + 1]];
        const MeshVertex& c = g.vertices[g.indices[i + 2]];
        // The winding order gives this its direction. A triangle with no area gives a zero vector,
        // which fails the strict comparisons below as well.
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
        ASSERT_GT(glm::dot(face, mid - centre), 0) << "triangle " << i / 3 << " faces inward";
        ASSERT_GT(glm::dot(face, a.normal), 0) << "triangle " << i / 3 << " disagrees with its normal";
    }
}

}  // namespace

TEST(MeshGeometry, EveryPrimitiveFillsTheUnitCubeAndFacesOutward) {
    for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Sphere,
                               PrimitiveType::Plane}) {
        SCOPED_TRACE(ToString(type));
        MeshGeometry g = MeshGeometry::Build(*Mesh::Primitive(type), 16);
        ASSERT_FALSE(g.indices.empty());
        // The bounds start inside out, so the first vertex replaces both.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : g.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        EXPECT_NEAR(high.x - low.x, 1, 1e-5f);
        EXPECT_NEAR(high.z - low.z, 1, 1e-5f);
        EXPECT_NEAR(high.y - low.y, type == PrimitiveType::Plane ? 0 : 1, 1e-5f);
        // The plane's "outside" is its upper side.
        ExpectOutwardFacing(g, type == PrimitiveType::Plane ? glm::vec3(0, -1, 0) : glm::vec3(0));
    }
}

TEST(MeshGeometry, AComposedModelPlacesTintsAndSlotsEachPart) {
    Mesh windmill;
    windmill.name = "Windmill";
    windmill.parts.push_back({.primitive = PrimitiveType::Cylinder, .scale = {0.4f, 3, 0.4f}});
    windmill.parts.push_back({.primitive = PrimitiveType::Box,
                              .position = {0, 1.5f, -0.3f},
                              .eulerAngles = {0, 0, 45},
                              .scale = {-2, 0.2f, 0.05f},  // mirrored: must still face outward
                              .color = {1, 0.5f, 0, 1},
                              .materialSlot = 1});
    MeshGeometry g = MeshGeometry::Build(windmill, 12);
    ASSERT_EQ(g.sections.size(), 2u);
    EXPECT_EQ(windmill.MaterialSlotCount(), 2);
    EXPECT_EQ(g.sections[1].materialSlot, 1);
    EXPECT_EQ(g.sections[0].indexCount + g.sections[1].indexCount, g.indices.size());

    MeshGeometry blade;
    // The box is the last part, and its 6 faces of 4 corners each are the last 24 vertices.
    blade.vertices.assign(g.vertices.begin() + g.vertices.size() - 24, g.vertices.end());
    // Indices count from the start of the whole vertex array, so they are shifted down to match
    // the 24 copied vertices.
    for (std::uint32_t i = g.sections[1].firstIndex; i < g.indices.size(); ++i)
        blade.indices.push_back(g.indices[i] - static_cast<std::uint32_t>(g.vertices.size() - 24));
    ExpectOutwardFacing(blade, {0, 1.5f, -0.3f});
    for (const MeshVertex& v : blade.vertices) EXPECT_EQ(v.color, Color(1, 0.5f, 0, 1));
}

TEST(MeshGeometry, TooFewSegmentsIsRefused) {
    // Two segments around a ring would enclose no volume, so Build throws instead of returning a
    // flat shape.
    EXPECT_THROW(MeshGeometry::Build(*Mesh::Primitive(PrimitiveType::Sphere), 2), std::invalid_argument);
}
