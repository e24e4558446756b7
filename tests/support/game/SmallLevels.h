// The default content with its first two levels made small and quick: a few dozen
// seconds of play each, on the small board (3 x 3 points, 3 stations), with windmills that
// merge up to level 3 only. For tests of the bot and of `windcharge simulate`.
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"
#include "game/GameTypes.h"
#include "support/Files.h"
#include "support/game/LevelFiles.h"

namespace simulate_test {

// Builds the file set in layers: every embedded file is copied in under its content path, then
// assignments to the same map replace or add single files. A path that is not assigned here keeps
// the embedded text, so the new settings can go on naming templates they do not bring along.
inline std::map<std::string, std::string> SmallLevelFiles() {
    std::map<std::string, std::string> files;
    // The size is passed with the pointer, so the bytes are copied whole, with no need for a
    // closing zero.
    for (const engine::EmbeddedFile& f : engine::EmbeddedContentFiles())
        files[f.path] = std::string(reinterpret_cast<const char*>(f.data), f.size);
    // The two levels differ only in these three values; the rest is shared. Level 1 starts with 20
    // and aims for 60, level 2 starts with 30 and aims for 90.
    auto level = [](int initial, int target, const char* chargers) {
        return game_testing::LevelSettingsFile{.InitialCurrency = initial,
                                               .TargetCurrency = target,
                                               .BuyTutorialShowDelay = 1.5,
                                               .MergeTutorialShowDuration = 4,
                                               .LevelFacade = "templates/LevelSmall.json",
                                               .WindmillSettings = "settings/SmallWindmill.json",
                                               .ChargerSettings = chargers,
                                               .IncomeSettings = "settings/SmallIncome.json",
                                               .LightingSettings = "settings/LightMorning.json"}
            .Text();
    };
    files["levels/Level1.json"] = level(20, 60, "settings/SmallChargers1.json");
    files["levels/Level2.json"] = level(30, 90, "settings/SmallChargers2.json");
    // Three capacities, as many as the small board has stations.
    files["settings/SmallChargers1.json"] = R"({"$type": "ChargerSettings", "ChargerCapacities": [3, 5, 8]})";
    files["settings/SmallChargers2.json"] = R"({"$type": "ChargerSettings", "ChargerCapacities": [5, 8, 12]})";
    // The windmill and gain indicator templates named here must exist in the embedded content,
    // since no assignment here adds them.
    files["settings/SmallWindmill.json"] =
        R"({"$type": "WindmillSettings", "WindmillTemplate": "templates/Windmill.json",
      "MaxLevel": 3, "InitialPurchaseCost": 10, "PurchaseCostMultiplier": [1.2, 1.3], "InitialProductionSpeed": 1.0,
      "ProductionSpeedMultiplierPerLevel": 1.6, "ProductionSpeedMultiplierOnTap": 1.5,
      "WindmillRotationSpeedMultiplierOnTap": 2, "ElectricProduction": 1,
      "GainIndicatorTemplate": "templates/GainIndicator.json", "GainIndicatorMoveDistance": 1.5,
      "GainIndicatorMoveDuration": 0.8, "GainIndicatorMoveEase": "OutQuad",
      "MoveDuration": 0.25, "MoveEase": "OutQuad"})";
    files["settings/SmallIncome.json"] = R"({"$type": "IncomeSettings", "InitialPurchaseCost": 15,
      "PurchaseCostMultiplier": [1.3, 1.4], "InitialChargeIncome": 5, "IncomeMultiplier": 1.5})";
    return files;
}

// With some files replaced or added.
inline std::unique_ptr<engine::AssetDatabase> SmallLevels(const std::map<std::string, std::string>& changes = {}) {
    // The files name their types in `$type`, so the types are registered before the database is
    // built.
    game::RegisterGameTypes();
    auto files = SmallLevelFiles();
    // Applied last, so the caller's text wins. A change replaces the whole file: a new
    // `settings/SmallIncome.json` must carry all the fields it needs, not just the changed one.
    for (const auto& [path, text] : changes) files[path] = text;
    engine::MemoryContentSource source(std::move(files), "small levels");
    return std::make_unique<engine::AssetDatabase>(source);
}

// The same files in a content folder, for --content.
inline void WriteSmallLevels(const std::filesystem::path& folder) {
    // Writes the set without changes; a test that wants one has to overwrite the file in the
    // folder afterwards.
    testing_support::WriteFiles(folder, SmallLevelFiles());
}

}  // namespace simulate_test
