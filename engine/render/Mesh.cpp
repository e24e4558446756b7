/*
 * Describes a mesh as placed primitives and registers its authored form. Describe offers two ways
 * to write one: "parts" fills the vector directly, while "primitive" goes through PrimitiveField,
 * which turns a shape name into one part. Later code therefore sees only parts, or a model's
 * sections. PartMatrix is the placement that MeshGeometry::Build applies to each part.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>
#include "engine/core/Transform.h"
#include "engine/render/MeshGeometry.h"

#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "Box";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cone:
            return "Cone";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Plane:
            return "Plane";
    }
    return "?";
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = ToString(type);
    // The other members keep their defaults: at the origin, unrotated, scale 1, white, slot 0.
    mesh->parts.push_back({.primitive = type});
    return mesh;
}

// Counts up to the highest slot, gaps included: slots 0 and 2 give 3. Model sections and parts are
// both looked at.
int Mesh::MaterialSlotCount() const {
    int slots = 0;
    if (model)
        for (const MeshSection& s : model->sections) slots = std::max(slots, s.materialSlot + 1);
    for (const MeshPart& p : parts) slots = std::max(slots, p.materialSlot + 1);
    return slots;
}

// Scale acts first, then rotation, then translation. With scale 2 and position (1, 0, 0), a box
// corner at x = 0.5 goes to 1 and then to 2.
glm::mat4 Mesh::PartMatrix(const MeshPart& part) {
    return glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(QuatFromEuler(part.eulerAngles)) *
           glm::scale(glm::mat4(1), part.scale);
}

void MeshPart::Describe(TypeBuilder<MeshPart>& type) {
    type.Record()
        .Field("primitive", &MeshPart::primitive)
        .Field("position", &MeshPart::position)
        .Field("eulerAngles", &MeshPart::eulerAngles)
        .Field("scale", &MeshPart::scale)
        .Field("color", &MeshPart::color)
        .Field("materialSlot", &MeshPart::materialSlot);
}

namespace {

// "primitive": the one-part mesh of a built-in shape, written in place of "parts".
class PrimitiveField final : public FieldInfo {
public:
    PrimitiveField() : FieldInfo("primitive") {}
    // `object` must be a Mesh, which holds because only Mesh::Describe adds this field.
    void Read(const Json& value, void* object, ReadContext& context) const override {
        PrimitiveType primitive = PrimitiveType::Box;
        const int before = context.Failures();
        FieldCodec<PrimitiveType>::Read(value, primitive, context);
        // A codec failure shows only as a raised failure count. Returning here keeps a bad shape
        // name from becoming the default Box.
        if (context.Failures() != before) return;
        Mesh& mesh = *static_cast<Mesh*>(object);
        mesh.parts.insert(mesh.parts.begin(), MeshPart{.primitive = primitive});
    }
    void Copy(void*, const void*) const override {}  // the parts field copies the part
    void Remap(void*, const ObjectId*) const override {}
};

}  // namespace

void Mesh::Describe(TypeBuilder<Mesh>& type) {
    type.Base<Asset>().Asset().Field("name", &Mesh::name);
    type.Info().fields.push_back(std::make_unique<PrimitiveField>());
    type.Field("parts", &Mesh::parts).Validate([](const Mesh& mesh, ValidationContext& v) {
        // This runs on the parts however they were written, so a valid "primitive" passes as well.
        if (mesh.parts.empty()) v.Error("", "a mesh needs a \"primitive\" or \"parts\"");
        for (std::size_t i = 0; i < mesh.parts.size(); ++i)
            if (mesh.parts[i].materialSlot < 0)
                v.Error(fmt::format("parts/{}/materialSlot", i), "must not be negative");
    });
}

}  // namespace engine
