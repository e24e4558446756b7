// Extension's per-renderer material overrides, through property blocks.
#include "game/util/Extension.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// Filled from the slot, changed in one property, written back. One block per thread, whose
// room is reused: a station filling frame after frame allocates nothing (each call fills
// the block afresh, so nothing of an earlier call remains).
template <class Set>
void OverrideProperty(engine::Renderer& renderer, int materialIndex, Set set) {
    thread_local engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block, materialIndex);
    set(block);
    renderer.SetPropertyBlock(block, materialIndex);
}

}  // namespace

void Extension::SetFloat(engine::Renderer& renderer, int nameID, float value, int materialIndex) {
    OverrideProperty(renderer, materialIndex,
                     [&](engine::MaterialPropertyBlock& block) { block.SetFloat(nameID, value); });
}

void Extension::SetFloat(engine::Renderer& renderer, std::string_view name, float value, int materialIndex) {
    OverrideProperty(renderer, materialIndex,
                     [&](engine::MaterialPropertyBlock& block) { block.SetFloat(name, value); });
}

void Extension::SetColor(engine::Renderer& renderer, std::string_view name, const engine::Color& color,
                         int materialIndex) {
    OverrideProperty(renderer, materialIndex,
                     [&](engine::MaterialPropertyBlock& block) { block.SetColor(name, color); });
}

void Extension::SetVector(engine::Renderer& renderer, std::string_view name, const glm::vec4& vector,
                          int materialIndex) {
    OverrideProperty(renderer, materialIndex,
                     [&](engine::MaterialPropertyBlock& block) { block.SetVector(name, vector); });
}

}  // namespace game
