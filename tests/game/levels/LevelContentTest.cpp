// Content the game cannot run is refused when the content is checked.
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/levels/LightingSettings.h"
#include "support/PngBytes.h"
#include "support/game/LevelTestKit.h"

using namespace game;
using namespace level_testing;

namespace {

// One edit to the standard content and the complaint it must cause. In the named file the first
// occurrence of one text is replaced by another, and the expected issue is matched as a part of
// what is reported.
struct BrokenContent {
    const char* name;
    const char* file;
    std::string from;
    std::string to;
    std::string issue;  // "FILE:POINTER: message"
};

// Found by the test framework through the type's namespace, so a failing case is shown by its name
// instead of its raw bytes.
void PrintTo(const BrokenContent& c, std::ostream* out) { *out << c.name; }

class LevelContent : public ::testing::TestWithParam<BrokenContent> {};

// Runs the check on the folder as it stands now, without starting the game, so it has to be called
// after the edits a test writes.
std::vector<std::string> Issues(LevelGame& game) {
    std::vector<std::string> texts;
    for (const auto& issue : engine::AssetDatabase::Check(engine::FolderContentSource(game.content.Path())))
        texts.push_back(issue.ToString());
    return texts;
}

}  // namespace

TEST(LevelContentStandard, TheFixtureContentHasNoIssues) {
    LevelGame game;
    // The ground for the tests below: since the unedited content reports nothing, an issue found
    // later comes from the edit.
    EXPECT_EQ(Issues(game), std::vector<std::string>{});
}

TEST(LevelContentStandard, SettingsReadEasesByNameAndMasksAsRecords) {
    LevelGame game;
    game.Write("settings/Windmill.json", R"({"$type": "WindmillSettings", "WindmillTemplate": "templates/Windmill.json",
        "InitialProductionSpeed": 1,
        "MoveEase": "OutBack", "GainIndicatorMoveEase": "Linear", "PurchaseCostMultiplier": [1.1, 1.3]})");
    game.Write("settings/Cars.json",
               R"({"$type": "CarSettings", "CarLayerMask": {"value": 256}, "CarMoneyFormat": "{0}"})");
    // An assertion and not an expectation, so that the test stops here instead of loading content
    // that was refused.
    ASSERT_EQ(Issues(game), std::vector<std::string>{});
    engine::FolderContentSource source(game.content.Path());
    engine::AssetDatabase assets(source);
    const auto windmills = assets.Get<WindmillSettings>("settings/Windmill.json");
    EXPECT_EQ(windmills->MoveEase, engine::Ease::OutBack);
    EXPECT_EQ(windmills->GainIndicatorMoveEase, engine::Ease::Linear);
    // The two-element array is read into a vector, first number to x and second to y.
    EXPECT_FLOAT_EQ(windmills->PurchaseCostMultiplier.y, 1.3f);
    // 256 is 1 shifted by 8, so the mask must hold layer 8.
    EXPECT_TRUE(assets.Get<CarSettings>("settings/Cars.json")->CarLayerMask.Contains(8));
    const auto lighting = assets.Get<LightingSettings>("settings/Night.json");
    EXPECT_EQ(lighting->Resolution, 16) << "the constructor's default";
    EXPECT_EQ(lighting->Bounces, 1);
}

TEST(LevelContentStandard, ALightingNamesItsSkyAndKeepsTheScenesSunAndSkyWhenItNamesNone) {
    LevelGame game;
    game.Write("materials/Sky.json", R"({"$type": "Material", "shader": "Skybox"})");
    game.Write("settings/Sky.json", R"({"$type": "LightingSettings", "SkyboxMaterial": "materials/Sky.json"})");
    ASSERT_EQ(Issues(game), std::vector<std::string>{});
    engine::FolderContentSource source(game.content.Path());
    engine::AssetDatabase assets(source);
    engine::World world;
    auto& render = world.Get<engine::RenderSettings>();
    auto& sun = world.CreateGameObject("Sun").AddComponent<engine::Light>();
    render.sun = &sun;
    // An empty material with no shader, used for its identity alone: the check below compares
    // pointers, so even an equal copy would count as a change.
    const auto scenesSky = std::make_shared<engine::Material>();
    render.skybox = scenesSky;

    assets.Get<LightingSettings>("settings/Night.json")->ApplyTo(render);
    EXPECT_EQ(render.sun.Get(), &sun);
    EXPECT_EQ(render.skybox, scenesSky);
    // The second lighting is applied on top of the first. It names a sky and no sun, so one is
    // replaced and the other has to stay.
    assets.Get<LightingSettings>("settings/Sky.json")->ApplyTo(render);
    EXPECT_EQ(render.skybox->shader, "Skybox");
    EXPECT_EQ(render.sun.Get(), &sun);
}

// A custom reflection names its cube map as an asset; the render settings carry it.
TEST(LevelContentStandard, ACustomReflectionNamesItsCubemap) {
    LevelGame game;
    game.Write("textures/Bay.json", R"({"$type": "Cubemap", "name": "Bay", "path": "textures/bay.png"})");
    // A real image is written because the cube map record points to it. The record and the image
    // have names that differ in case and extension, and the path checked at the end is the
    // image's.
    game.Write("textures/bay.png", testing_support::PlainCubemapPng(2, {20, 80, 160, 255}));
    game.Write("settings/Bay.json",
               R"({"$type": "LightingSettings", "ReflectionSource": "Custom", "Cubemap": "textures/Bay.json"})");
    ASSERT_EQ(Issues(game), std::vector<std::string>{});
    engine::FolderContentSource source(game.content.Path());
    engine::AssetDatabase assets(source);
    engine::World world;
    auto& render = world.Get<engine::RenderSettings>();
    assets.Get<LightingSettings>("settings/Bay.json")->ApplyTo(render);
    EXPECT_EQ(render.defaultReflectionMode, engine::DefaultReflectionMode::Custom);
    // These two assertions guard the chain of pointers that the last line follows.
    ASSERT_NE(render.customReflection, nullptr);
    ASSERT_NE(render.customReflection->image, nullptr);
    EXPECT_EQ(render.customReflection->image->Path(), "textures/bay.png");
}

TEST_P(LevelContent, IsRefusedWithTheFieldNamed) {
    const BrokenContent& c = GetParam();
    LevelGame game;
    // Starts from the fixture's own text, so a case edits exactly one thing and the rest of the
    // content stays valid.
    std::string text = StandardContent().at(c.file);
    const auto at = text.find(c.from);
    // Without this a case whose text is no longer in the fixture would change nothing, and would
    // then fail further on with a less helpful message.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    game.Write(c.file, text);
    const auto issues = Issues(game);
    // Every level that uses the broken file reports it.
    ASSERT_FALSE(issues.empty());
    // Each reported issue must match, so an edit that also broke something else would fail here.
    // Matching a part lets a row leave the file out where several levels may report the same
    // fault, as with the capacities that are counted against each level's chargers.
    for (const auto& issue : issues) EXPECT_NE(issue.find(c.issue), std::string::npos) << issue;
}

// Some rows break a rule between files: cutting [20, 60, 100] to [20, 60] is valid for the charger
// settings alone, and is refused because the level template has 3 chargers. Others break a single
// value, such as the 0 at index 1, and are named in the file that holds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelContent,
    ::testing::Values(BrokenContent{"NoAuthoredLevel", "templates/Game.json",
                                    R"(["levels/A1.json", "levels/A2.json", "levels/A3.json"])", "[]",
                                    "/root/components/0/_allLevels: needs at least one level"},
                      BrokenContent{"EmptyRepeatList", "templates/Game.json", R"(["levels/R1.json", "levels/R2.json"])",
                                    "[]", "/root/components/0/_randomRepeatLevels: needs at least one level to repeat"},
                      BrokenContent{"CapacityMissingForACharger", "settings/Chargers.json", "[20, 60, 100]", "[20, 60]",
                                    "/ChargerSettings: holds 2 capacities for the 3 chargers of templates/Level.json"},
                      BrokenContent{"ChargerIdNotItsIndex", "templates/Level.json", R"("Charger", "_id": 1)",
                                    R"("Charger", "_id": 2)",
                                    "/root/components/0/Chargers/1: charger Id 2 must equal its index 1"},
                      BrokenContent{"CapacityNotPositive", "settings/Chargers.json", "[20, 60, 100]", "[20, 0, 100]",
                                    "settings/Chargers.json:/ChargerCapacities/1: capacity must be positive"},
                      BrokenContent{"ProductionSpeedNotPositive", "settings/Windmill.json",
                                    R"("InitialProductionSpeed": 1)", R"("InitialProductionSpeed": -1)",
                                    "settings/Windmill.json:/InitialProductionSpeed: must be positive"}),
    [](const auto& info) { return std::string(info.param.name); });
