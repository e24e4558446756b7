// OfflineSettings: what a level pays while the game is away. Each full station earns a
// fraction of what its cars pay at the live rate, for at most CapHours. A level without
// these settings pays nothing while away; its stations still fill.
// Depends on: engine/content (Asset).
#pragma once
#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class OfflineSettings final : public engine::Asset {
public:
    // 0 to 1: the share of a full station's live pay earned while away.
    float RateFraction = 0;
    // Time away beyond this earns nothing more.
    float CapHours = 0;

    static void Describe(engine::TypeBuilder<OfflineSettings>& type);
};

}  // namespace game
