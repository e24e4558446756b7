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

class LevelFacade;

class LevelSettings final : public engine::Asset {
public:
    engine::TemplateRef<::LevelFacade> LevelFacade;
    int InitialCurrency = 0;
    int TargetCurrency = 0;
    float BuyTutorialShowDelay = 0;
    float MergeTutorialShowDuration = 0;
    engine::AssetRef<::WindmillSettings> WindmillSettings;
    engine::AssetRef<::ChargerSettings> ChargerSettings;
    engine::AssetRef<::IncomeSettings> IncomeSettings;
    engine::AssetRef<::CarSettings> CarSettings;
    engine::AssetRef<::LightingSettings> LightingSettings;
    // None: nothing is paid while away.
    engine::AssetRef<::OfflineSettings> OfflineSettings;
    // A small picture of the level's world (UI objects), which the success screen of the
    // level before shows; none: no picture.
    engine::TemplateRef<engine::GameObject> Preview;

    static void Describe(engine::TypeBuilder<LevelSettings>& type);
};
