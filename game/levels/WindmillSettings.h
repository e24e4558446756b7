// WindmillSettings: the windmill rules of a level: the windmill template, prices,
// production speeds and the moves of a windmill. Read-only, shared by reference.
// Depends on: engine/content (Asset, TemplateRef), engine/tween (Ease), GLM.
#pragma once
#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/content/Asset.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace game {

class Windmill;

class WindmillSettings final : public engine::Asset {
public:
    engine::TemplateRef<Windmill> WindmillTemplate;
    int MaxLevel = 0;
    int InitialPurchaseCost = 0;
    glm::vec2 PurchaseCostMultiplier{0};
    // Production steps per second of a level-1 windmill.
    float InitialProductionSpeed = 0;
    float ProductionSpeedMultiplierPerLevel = 0;
    float ProductionSpeedMultiplierOnTap = 0;
    float WindmillRotationSpeedMultiplierOnTap = 0;
    float ElectricProduction = 0;
    engine::TemplateRef<engine::GameObject> GainIndicatorTemplate;
    float GainIndicatorMoveDistance = 0;
    float GainIndicatorMoveDuration = 0;
    engine::Ease GainIndicatorMoveEase = engine::Ease::Unset;
    float MoveDuration = 0;
    engine::Ease MoveEase = engine::Ease::Unset;

    // A stored level held within 1..MaxLevel: the level visuals only go so far.
    int ClampLevel(int level) const { return level < 1 ? 1 : level > MaxLevel ? std::max(MaxLevel, 1) : level; }

    static void Describe(engine::TypeBuilder<WindmillSettings>& type);
};

}  // namespace game
