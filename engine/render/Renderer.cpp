/*
 * Keeps one renderer's property overrides and merges them with its shared materials into the
 * values a slot is drawn with. The length of sharedMaterials decides which slots exist, and the
 * slot methods check against it first. The list of slot blocks may be shorter, and a slot beyond
 * its end simply has no overrides.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include "engine/core/GameObject.h"

#include "engine/content/AssetRef.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Renderer::SetSharedMaterial(MaterialRef material) {
    // With no slots yet this creates slot 0; otherwise it replaces slot 0 and leaves the others
    // alone.
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials[0] = std::move(material);
}

void Renderer::CheckSlot(int materialIndex) const {
    // A slot holding a null material still counts as present; Resolve then starts from no values.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(sharedMaterials.size()))
        throw std::out_of_range("renderer of '" + GetGameObject().Name() + "' has no material slot " +
                                std::to_string(materialIndex) + " (it has " + std::to_string(sharedMaterials.size()) +
                                ")");
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    CheckSlot(materialIndex);
    if (materialIndex < static_cast<int>(_slotBlocks.size()))
        out = _slotBlocks[static_cast<std::size_t>(materialIndex)];
    else
        out.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    CheckSlot(materialIndex);
    auto slot = static_cast<std::size_t>(materialIndex);
    // Writing slot 2 first grows the list to three, with default blocks for slots 0 and 1.
    if (slot >= _slotBlocks.size()) _slotBlocks.resize(slot + 1);
    _slotBlocks[slot] = block;
}

bool Renderer::HasPropertyBlock() const {
    return !_rendererBlock.Empty() ||
           std::any_of(_slotBlocks.begin(), _slotBlocks.end(), [](const auto& b) { return !b.Empty(); });
}

void Renderer::ClearPropertyBlocks() {
    _rendererBlock.Clear();
    _slotBlocks.clear();
}

MaterialProperties Renderer::Resolve(int materialIndex) const {
    CheckSlot(materialIndex);
    MaterialProperties out;
    if (const Material* m = sharedMaterials[static_cast<std::size_t>(materialIndex)].get())
        out.OverrideWith(m->properties);
    // Later calls win, so the order matters: material 0.2, renderer-wide 0.5 and slot 0.8 resolve
    // to 0.8, or to 0.5 without the slot's value.
    out.OverrideWith(_rendererBlock);
    if (materialIndex < static_cast<int>(_slotBlocks.size()))
        out.OverrideWith(_slotBlocks[static_cast<std::size_t>(materialIndex)]);
    return out;
}

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Base<Component>()
        .Field("enabled", &Renderer::enabled)
        .Field("sharedMaterials", &Renderer::sharedMaterials)
        .Validate([](const Renderer& renderer, ValidationContext& v) {
            // The path carries the index: an empty second slot is reported at sharedMaterials/1.
            for (std::size_t i = 0; i < renderer.sharedMaterials.size(); ++i)
                if (!renderer.sharedMaterials[i])
                    v.Error(fmt::format("sharedMaterials/{}", i), "a material slot needs a material");
        });
}

}  // namespace engine
