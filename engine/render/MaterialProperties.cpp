/*
 * Keeps shader values in a flat vector with at most one entry per id. Setters all end in the
 * private Set, and typed lookups all go through Find, so the rule that an id has one value and one
 * type lives in those two. Lookups are linear scans. The name overloads hash their string on each
 * call, so code that sets often should keep the id.
 */
#include "engine/render/MaterialProperties.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/NameHash.h"

namespace engine {
namespace {

const char* TypeName(MaterialPropertyType type) {
    switch (type) {
        case MaterialPropertyType::Float:
            return "float";
        case MaterialPropertyType::Color:
            return "colour";
        case MaterialPropertyType::Vector:
            return "vector";
    }
    return "?";
}

}  // namespace

// Overwrites in place when the id is known, so the entry keeps its position and Entries() stays in
// first-set order. The type changes too: SetFloat on an id that held a colour makes a later
// GetColor throw.
void MaterialProperties::Set(int id, MaterialPropertyType type, const glm::vec4& value) {
    for (MaterialProperty& p : _properties)
        if (p.id == id) {
            p.type = type;
            p.value = value;
            return;
        }
    _properties.push_back({id, type, value});
}

void MaterialProperties::SetFloat(int id, float value) { Set(id, MaterialPropertyType::Float, {value, 0, 0, 0}); }
void MaterialProperties::SetColor(int id, const Color& value) { Set(id, MaterialPropertyType::Color, value); }
void MaterialProperties::SetVector(int id, const glm::vec4& value) { Set(id, MaterialPropertyType::Vector, value); }
void MaterialProperties::SetFloat(std::string_view name, float value) { SetFloat(HashName(name), value); }
void MaterialProperties::SetColor(std::string_view name, const Color& value) { SetColor(HashName(name), value); }
void MaterialProperties::SetVector(std::string_view name, const glm::vec4& value) { SetVector(HashName(name), value); }

// Ids are unique, so the first match decides: a match of another type gives null without looking
// further. The pointer goes into the vector and is invalid once Set appends an entry.
const MaterialProperty* MaterialProperties::Find(int id, MaterialPropertyType type) const {
    for (const MaterialProperty& p : _properties)
        if (p.id == id) return p.type == type ? &p : nullptr;
    return nullptr;
}

const MaterialProperty& MaterialProperties::Require(int id, MaterialPropertyType type) const {
    if (const MaterialProperty* p = Find(id, type)) return *p;
    throw std::out_of_range(std::string("no ") + TypeName(type) + " property '" + NameOfHash(id) + "'");
}

float MaterialProperties::GetFloat(int id) const { return Require(id, MaterialPropertyType::Float).value.x; }
Color MaterialProperties::GetColor(int id) const { return Require(id, MaterialPropertyType::Color).value; }
glm::vec4 MaterialProperties::GetVector(int id) const { return Require(id, MaterialPropertyType::Vector).value; }

std::optional<float> MaterialProperties::FindFloat(int id) const {
    if (const MaterialProperty* p = Find(id, MaterialPropertyType::Float)) return p->value.x;
    return std::nullopt;
}

std::optional<Color> MaterialProperties::FindColor(int id) const {
    if (const MaterialProperty* p = Find(id, MaterialPropertyType::Color)) return p->value;
    return std::nullopt;
}

// Ids not yet here are appended in the order of `other`. With {1: float} here and {1: colour, 7:
// float} there, the result has two entries, 1 now a colour.
void MaterialProperties::OverrideWith(const MaterialProperties& other) {
    for (const MaterialProperty& p : other._properties) Set(p.id, p.type, p.value);
}

// Order does not matter. Equal sizes and unique ids make the one-way search enough, as no entry of
// `other` can be left over.
bool MaterialProperties::operator==(const MaterialProperties& other) const {
    if (_properties.size() != other._properties.size()) return false;
    return std::all_of(_properties.begin(), _properties.end(), [&](const MaterialProperty& p) {
        return std::any_of(other._properties.begin(), other._properties.end(), [&](const MaterialProperty& q) {
            return q.id == p.id && q.type == p.type && q.value == p.value;
        });
    });
}

}  // namespace engine
