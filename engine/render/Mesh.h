// Mesh: the shape a MeshFilter gives its renderer. Every mesh is made of built-in
// primitives, each with its own placement inside the mesh, a tint and the renderer's
// material slot it is drawn with; a single primitive is the one-part case. The
// primitives fill the unit cube around the origin (a box of side 1, a sphere, cylinder
// and cone of diameter 1 and height 1, the cone's apex up) except the plane, a 1 x 1
// square in XZ facing +Y. A mesh can instead be a model file (.glb, see ModelReader),
// whose triangles are read once at load. MeshGeometry turns a mesh into triangles.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"
#include "engine/render/Color.h"

namespace engine {

template <class T>
class TypeBuilder;
struct MeshGeometry;

enum class PrimitiveType { Box, Cylinder, Cone, Sphere, Plane };

struct MeshPart {
    PrimitiveType primitive = PrimitiveType::Box;
    glm::vec3 position{0};
    glm::vec3 eulerAngles{0};  // degrees, the Transform's convention
    glm::vec3 scale{1};
    Color color = Colors::White;  // multiplies the material's colour
    int materialSlot = 0;

    static void Describe(TypeBuilder<MeshPart>& type);
};

// Authored as one primitive, {"$type": "Mesh", "primitive": "Cylinder"}, or as a model of
// parts, {"$type": "Mesh", "parts": [{"primitive": "Box", "scale": [1, 2, 1]}, ...]}.
class Mesh : public Asset {
public:
    std::string name;
    std::vector<MeshPart> parts;
    // The triangles of a model file; when set, the parts are unused.
    std::shared_ptr<const MeshGeometry> model;

    // A one-part mesh of the primitive, named after it ("Box", "Sphere", ...).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // The number of material slots the parts use (highest slot + 1; 0 for no parts).
    int MaterialSlotCount() const;
    // The placement of one part inside the mesh.
    static glm::mat4 PartMatrix(const MeshPart& part);

    static void Describe(TypeBuilder<Mesh>& type);
};

using MeshRef = std::shared_ptr<const Mesh>;

const char* ToString(PrimitiveType type);

}  // namespace engine
