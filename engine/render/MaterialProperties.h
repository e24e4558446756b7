// MaterialProperties: named shader values (floats, colours, vectors) keyed by property id.
// Materials hold their authored values in one; property blocks hold a renderer's overrides
// in another. Ids come from Material::PropertyToID (the same id for the same name always).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

enum class MaterialPropertyType { Float, Color, Vector };

struct MaterialProperty {
    int id = 0;
    MaterialPropertyType type = MaterialPropertyType::Float;
    glm::vec4 value{0};  // a float keeps its value in x
};

class MaterialProperties {
public:
    // Setting a property replaces its value and its type.
    void SetFloat(int id, float value);
    void SetColor(int id, const Color& value);
    void SetVector(int id, const glm::vec4& value);
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const glm::vec4& value);

    bool HasFloat(int id) const { return Find(id, MaterialPropertyType::Float) != nullptr; }
    bool HasColor(int id) const { return Find(id, MaterialPropertyType::Color) != nullptr; }
    bool HasVector(int id) const { return Find(id, MaterialPropertyType::Vector) != nullptr; }
    // Throw std::out_of_range naming the property when there is none of that type.
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    glm::vec4 GetVector(int id) const;
    std::optional<float> FindFloat(int id) const;
    std::optional<Color> FindColor(int id) const;

    // Every property of `other` overrides the one here with the same id.
    void OverrideWith(const MaterialProperties& other);

    void Clear() { _properties.clear(); }
    bool Empty() const { return _properties.empty(); }
    std::size_t Size() const { return _properties.size(); }
    // In the order they were first set.
    const std::vector<MaterialProperty>& Entries() const { return _properties; }

    bool operator==(const MaterialProperties& other) const;

private:
    void Set(int id, MaterialPropertyType type, const glm::vec4& value);
    const MaterialProperty* Find(int id, MaterialPropertyType type) const;
    const MaterialProperty& Require(int id, MaterialPropertyType type) const;

    std::vector<MaterialProperty> _properties;
};

}  // namespace engine
