#include "engine/render/Mesh.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Plane: return "Plane";
    }
    return "?";
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = ToString(type);
    mesh->parts.push_back({.primitive = type});
    return mesh;
}

int Mesh::MaterialSlotCount() const {
    int slots = 0;
    for (const MeshPart& p : parts) slots = std::max(slots, p.materialSlot + 1);
    return slots;
}

glm::mat4 Mesh::PartMatrix(const MeshPart& part) {
    return glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(QuatFromEuler(part.eulerAngles)) *
           glm::scale(glm::mat4(1), part.scale);
}

void Mesh::Describe() { TypeBuilder<Mesh>("Mesh"); }

}  // namespace engine
