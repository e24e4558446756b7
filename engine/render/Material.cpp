/*
 * Describes a material for the type registry: name and shader as plain fields, and three property
 * tables through a FieldInfo of their own. Each PropertyTableField handles the one value type it
 * was made with, but all three read into and copy from the same MaterialProperties.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/NameHash.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

int Material::PropertyToID(std::string_view propertyName) { return HashName(propertyName); }

namespace {

// One of the material's property tables ("floats", "colors", "vectors"): an object from
// shader property names to values, all of one type.
class PropertyTableField final : public FieldInfo {
public:
    PropertyTableField(std::string name, MaterialPropertyType type) : FieldInfo(std::move(name)), _type(type) {}

    // Nothing is cleared first, so a table only sets the properties it names.
    void Read(const Json& value, void* object, ReadContext& context) const override {
        MaterialProperties& properties = static_cast<Material*>(object)->properties;
        if (!value.is_object()) {
            context.Error(std::string("expected an object from shader property names to values, found ") +
                          value.type_name());
            return;
        }
        for (const auto& [propertyName, propertyValue] : value.items()) {
            auto step = context.Enter(propertyName);
            if (_type == MaterialPropertyType::Float) {
                double number = 0;
                // A value that cannot be read is skipped, and the rest of the table is still read.
                if (context.ReadNumber(propertyValue, true, number))
                    properties.SetFloat(propertyName, static_cast<float>(number));
                continue;
            }
            glm::vec4 vector{0};
            if (!context.ReadFloats(propertyValue, &vector[0], 4)) continue;
            if (_type == MaterialPropertyType::Color)
                properties.SetColor(propertyName, vector);
            else
                properties.SetVector(propertyName, vector);
        }
    }
    void Copy(void* to, const void* from) const override {
        MaterialProperties& target = static_cast<Material*>(to)->properties;
        for (const MaterialProperty& p : static_cast<const Material*>(from)->properties.Entries()) {
            // The entries of all types sit in one list. Without this test each of the three fields
            // would copy the others' entries through its own setter, and a float could end up as a
            // colour.
            if (p.type != _type) continue;
            // A float travels in the x of the entry's vector.
            if (_type == MaterialPropertyType::Float)
                target.SetFloat(p.id, p.value.x);
            else if (_type == MaterialPropertyType::Color)
                target.SetColor(p.id, p.value);
            else
                target.SetVector(p.id, p.value);
        }
    }
    // Floats, colours and vectors hold no object ids, so there is nothing to remap.
    void Remap(void*, const ObjectId*) const override {}

private:
    MaterialPropertyType _type;
};

}  // namespace

void Material::Describe(TypeBuilder<Material>& type) {
    type.Base<Asset>().Asset().Field("name", &Material::name).Field("shader", &Material::shader);
    // The tables share one member and are told apart by type, so they are added to the field list
    // directly and not by member pointer.
    auto& fields = type.Info().fields;
    fields.push_back(std::make_unique<PropertyTableField>("floats", MaterialPropertyType::Float));
    fields.push_back(std::make_unique<PropertyTableField>("colors", MaterialPropertyType::Color));
    fields.push_back(std::make_unique<PropertyTableField>("vectors", MaterialPropertyType::Vector));
}

}  // namespace engine
