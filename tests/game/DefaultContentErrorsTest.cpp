// The default content with one mistake a level designer is likely to make, file by file:
// validation names the file and the field, in the words docs/content.md shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"
#include "game/GameTypes.h"

namespace {

struct Mistake {
    const char* name;
    std::string file;
    std::string from;
    std::string to;
    std::string issue;
};

class DefaultContentErrors : public testing::TestWithParam<Mistake> {};

TEST_P(DefaultContentErrors, AreReportedWithTheFileAndTheField) {
    const Mistake& m = GetParam();
    RegisterGameTypes();
    std::map<std::string, std::string> files;
    for (const engine::EmbeddedFile& file : engine::EmbeddedContentFiles())
        files[file.path] = std::string(reinterpret_cast<const char*>(file.data), file.size);
    std::string& text = files.at(m.file);
    const auto at = text.find(m.from);
    ASSERT_NE(at, std::string::npos) << m.from;
    text.replace(at, m.from.size(), m.to);

    std::vector<std::string> issues;
    for (const engine::ContentIssue& issue : engine::AssetDatabase::Check(engine::MemoryContentSource(files)))
        issues.push_back(issue.ToString());
    EXPECT_EQ(issues, std::vector<std::string>{m.issue});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultContentErrors,
    testing::Values(
        Mistake{"CurrencyAsText", "levels/Level1.json", R"("InitialCurrency": 40)", R"("InitialCurrency": "40")",
                "levels/Level1.json:/InitialCurrency: expected an integer, found a string"},
        Mistake{"SettingsPathMistyped", "levels/Level1.json", R"("settings/Level1Income.json")", R"("settings/Level1Incme.json")",
                "levels/Level1.json:/IncomeSettings: unresolved reference: no asset 'settings/Level1Incme.json' in the content"},
        Mistake{"CapacityNotPositive", "settings/Level1Chargers.json", "60,", "-5,",
                "settings/Level1Chargers.json:/ChargerCapacities/1: capacity must be positive"},
        Mistake{"CapacityMissing", "settings/Level1Chargers.json", "60,\n  140", "60",
                "levels/Level1.json:/ChargerSettings: holds 2 capacities for the 3 chargers of templates/LevelSmall.json"},
        Mistake{"MaxLevelBeyondTheLooks", "settings/Level1Windmill.json", R"("MaxLevel": 3)", R"("MaxLevel": 8)",
                "settings/Level1Windmill.json:/MaxLevel: 8 is beyond the 6 level looks (_windmillLevelObjects) of "
                "templates/Windmill.json"},
        Mistake{"RangeOfOneNumber", "settings/Level1Windmill.json", "[\n  1.13,\n  1.18\n ]", "[1.13]",
                "settings/Level1Windmill.json:/PurchaseCostMultiplier: expected a list of 2 numbers, found a list of 1"},
        Mistake{"FieldMisspelt", "settings/Level1Income.json", R"("IncomeMultiplier")", R"("IncomeMultiplyer")",
                "settings/Level1Income.json:/IncomeMultiplyer: unknown field 'IncomeMultiplyer' of IncomeSettings (did you mean "
                "'IncomeMultiplier'?)"},
        Mistake{"MoneyFormatWithoutTheIncome", "settings/Cars.json", R"("+{0}")", R"("+{1}")",
                "settings/Cars.json:/CarMoneyFormat: is not a valid format with the charge income as {0}: argument not found"},
        Mistake{"FogModeMisspelt", "settings/LightHaze.json", R"("Exponential")", R"("Exponentail")",
                "settings/LightHaze.json:/Mode: 'Exponentail' is not a member of FogMode (Linear, Exponential, "
                "ExponentialSquared)"},
        Mistake{"UnknownPrimitive", "meshes/Box.json", R"("primitive": "Box")", R"("primitive": "Cube")",
                "meshes/Box.json:/primitive: 'Cube' is not a member of PrimitiveType (Box, Cylinder, Cone, Sphere, Plane)"},
        Mistake{"TransitionToNoState", "animation/Windmill.json", R"("to": "Merge")", R"("to": "Merg")",
                "animation/Windmill.json: animator controller 'Windmill': transition from any state to 'Merg': no state 'Merg'"},
        Mistake{"ClipKeysOutOfOrder", "animation/clips/WindmillAdd.json", R"("time": 0.2)", R"("time": 0.5)",
                "animation/clips/WindmillAdd.json: animation clip 'WindmillAdd': curve 0 has keys out of time order"},
        Mistake{"LevelLookNotThere", "templates/Windmill.json", R"("Windmill/Visual/L6")", R"("Windmill/Visual/L7")",
                "templates/Windmill.json:/root/components/3/_windmillLevelObjects/5: unresolved reference "
                "'Windmill/Visual/L7': no object named 'L7' under 'Windmill/Visual'"},
        Mistake{"StationNumberedOutOfOrder", "templates/LevelSmall.json", R"("_id": 2)", R"("_id": 1)",
                "templates/LevelSmall.json:/root/components/0/Chargers/2: charger Id 1 must equal its index 2"},
        Mistake{"ButtonCallsNoMethod", "scenes/Game.json", R"("PurchaseWindmill")", R"("PurchaseWindmil")",
                "scenes/Game.json:/objects/9/children/0/children/0/children/1/components/2/onClick/0/method: IngameUI has no "
                "method 'PurchaseWindmil' for callbacks (TypeBuilder::Method)"},
        Mistake{"SceneNotThere", "scenes.json", R"("scenes/Game.json")", R"("scenes/Gmae.json")",
                "scenes.json:/Scenes/1: unresolved reference: no asset 'scenes/Gmae.json' in the content"},
        Mistake{"EaseMisspelt", "tweens/Pulse.json", R"("InOutSine")", R"("InOutSin")",
                "tweens/Pulse.json:/Ease: 'InOutSin' is not a member of Ease (Unset, Linear, InSine, OutSine, InOutSine, InQuad, "
                "OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, "
                "InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, "
                "InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
