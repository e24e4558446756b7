// Renderer: what draws an object, with the materials it draws with and its own property
// overrides. A value for one renderer goes into a property block, either for one material
// slot or renderer-wide (for every slot); the shared materials are never changed. When a
// slot has a value in both, the slot's block wins over the renderer-wide one, and either
// wins over the material (Resolve gives the outcome for drawing).
//
//   MaterialPropertyBlock block;
//   renderer.GetPropertyBlock(block, 0);   // this renderer's overrides for slot 0
//   block.SetFloat(FillId, 0.5f);
//   renderer.SetPropertyBlock(block, 0);   // the other overrides are kept
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

template <class T>
class TypeBuilder;

class Renderer : public Component {
public:
    bool enabled = true;
    // Shared, read-only assets; one per material slot (from the pools: copied with templates).
    PooledVector<MaterialRef> sharedMaterials;

    const Material* SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }
    void SetSharedMaterial(MaterialRef material);

    // Renderer-wide overrides: `out` is cleared and filled with a copy.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _rendererBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _rendererBlock = block; }
    // Overrides of one material slot. Throw std::out_of_range naming the renderer's
    // object when the slot has no material.
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    bool HasPropertyBlock() const;
    // Drops every override, renderer-wide and per slot.
    void ClearPropertyBlocks();

    // The values a slot is drawn with: the material's, then the renderer-wide block's,
    // then the slot's block's.
    MaterialProperties Resolve(int materialIndex) const;

    static void Describe(TypeBuilder<Renderer>& type);

private:
    void CheckSlot(int materialIndex) const;

    MaterialPropertyBlock _rendererBlock;
    std::vector<MaterialPropertyBlock> _slotBlocks;  // grows to the highest slot written
};

}  // namespace engine
