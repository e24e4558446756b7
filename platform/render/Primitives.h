// The built-in meshes, centred on the origin in a unit box: a cube of side 1, a sphere of
// diameter 1, a cylinder and a cone of diameter 1 and height 1 (the cone's apex up), a
// 1x1 plane in XZ facing up, and a flat ring in XZ (outer diameter 1) facing up.
// Triangles wind counter-clockwise seen from outside; vertex colours are white.
#pragma once
#include "platform/render/MeshData.h"

namespace platform {

enum class PrimitiveShape { Box, Sphere, Cylinder, Cone, Plane, Ring };

namespace Primitives {

MeshData Box();
MeshData Sphere(int rings = 16, int segments = 24);
MeshData Cylinder(int segments = 24);
MeshData Cone(int segments = 24);
MeshData Plane();
// `innerRadius` is a fraction of the outer radius 0.5 (0 gives a disc).
MeshData Ring(float innerRadius = 0.35f, int segments = 48);

MeshData Make(PrimitiveShape shape);

}  // namespace Primitives
}  // namespace platform
