// IncomeSettings: the income upgrade rules of a level.
// Depends on: engine/content (Asset), GLM.
#pragma once
#include <glm/vec2.hpp>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class IncomeSettings final : public engine::Asset {
public:
    int InitialPurchaseCost = 0;
    // Each purchase multiplies the price by a random factor in [x, y].
    glm::vec2 PurchaseCostMultiplier{0};
    int InitialChargeIncome = 0;
    // Applied once per income level.
    float IncomeMultiplier = 0;

    static void Describe(engine::TypeBuilder<IncomeSettings>& type);
};

}  // namespace game
