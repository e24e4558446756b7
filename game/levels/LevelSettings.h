// LevelSettings: one level: its template, its currencies and tutorial timings, and its
// settings assets (which several levels may share).
// Depends on: engine/content (Asset, AssetRef, TemplateRef), the settings assets.
#pragma once
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "game/levels/CarSettings.h"
#include "game/levels/ChargerSettings.h"
#include "game/levels/IncomeSettings.h"
#include "game/levels/LightingSettings.h"
#include "game/levels/OfflineSettings.h"
#include "game/levels/WindmillSettings.h"

namespace game {

class LevelFacade;

class LevelSettings final : public engine::Asset {
public:
    engine::TemplateRef<game::LevelFacade> LevelFacade;
    int InitialCurrency = 0;
    int TargetCurrency = 0;
    float BuyTutorialShowDelay = 0;
    float MergeTutorialShowDuration = 0;
    engine::AssetRef<game::WindmillSettings> WindmillSettings;
    engine::AssetRef<game::ChargerSettings> ChargerSettings;
    engine::AssetRef<game::IncomeSettings> IncomeSettings;
    engine::AssetRef<game::CarSettings> CarSettings;
    engine::AssetRef<game::LightingSettings> LightingSettings;
    // None: nothing is paid while away.
    engine::AssetRef<game::OfflineSettings> OfflineSettings;
    // A small picture of the level's world (UI objects), which the success screen of the
    // level before shows; none: no picture.
    engine::TemplateRef<engine::GameObject> Preview;

    static void Describe(engine::TypeBuilder<LevelSettings>& type);
};

}  // namespace game
