/*
 * Turns small JSON files into typed records and checks what comes back, from single field values
 * up to which paths count as assets. Most tests write their files to the fixture's content, call
 * Load to get an AssetDatabase and then ask it for records by path and type; the last one feeds
 * the database from a map in memory instead. The fixture types have to be registered before a
 * load, because the "$type" key of a file is matched to a type by name.
 */
#include "engine/content/AssetDatabase.h"

#include <gtest/gtest.h>

#include "support/ContentFixtures.h"

using namespace engine;
using namespace content_fixtures;

namespace {

class AssetDatabaseTest : public ::testing::Test {
protected:
    // Runs before each test, so within one process the registration is repeated and has to
    // tolerate that.
    void SetUp() override { RegisterFixtureTypes(); }
    FixtureContent content;
};

}  // namespace

TEST_F(AssetDatabaseTest, ReadsEveryKindOfField) {
    content.Write("materials/Red.json", R"({"$type": "TestMaterial", "Color": [1, 0, 0, 1], "Shader": "Lit"})")
        .Write("materials/Blue.json", R"({"$type": "TestMaterial", "Color": [0, 0, 1, 0.5]})")
        .Write("settings/Tuning.json", R"({
            "$type": "TestTuning",
            "Flag": true, "Count": -7, "Speed": 2.5, "Precise": 0.1, "Label": "Lv{0}",
            "Span": [1.1, 1.3], "Offset": [1, 2, 3], "Tint": [0.5, 0.25, 1, 1], "Turn": [0, 90, 0],
            "Fog": "Exponential", "Keep": ["ToX", "ToZ"],
            "Capacities": [10, 20.5], "Names": ["a", "b"], "Switches": [true, false, true],
            "Window": {"Min": 1, "Max": 2}, "Windows": [{"Min": 3}, {"Max": 4}],
            "Material": "materials/Red.json", "Materials": ["materials/Blue.json", null, "materials/Red.json"],
            "Level": 3
        })");
    AssetDatabase db = content.Load();
    auto t = db.Get<TestTuning>("settings/Tuning.json");

    EXPECT_TRUE(t->Flag);
    EXPECT_EQ(t->Count, -7);
    EXPECT_FLOAT_EQ(t->Speed, 2.5f);
    // Compared as a double: a value that had passed through a float would be off by about 1.5e-9
    // and fail here.
    EXPECT_DOUBLE_EQ(t->Precise, 0.1);
    EXPECT_EQ(t->Label, "Lv{0}");
    EXPECT_EQ(t->Span, glm::vec2(1.1f, 1.3f));
    EXPECT_EQ(t->Offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(t->Tint, glm::vec4(0.5f, 0.25f, 1, 1));
    // The file gives Euler angles in degrees but the field holds a quaternion, so the check
    // converts back and allows for rounding.
    EXPECT_NEAR(EulerFromQuat(t->Turn).y, 90.0f, 1e-3);
    EXPECT_EQ(t->Fog, FogMode::Exponential);
    // A list of flag names is combined with bitwise or: ToX is 2 and ToZ is 8, giving 10.
    EXPECT_EQ(static_cast<int>(t->Keep), 2 | 8);
    EXPECT_EQ(t->Capacities, (std::vector<float>{10, 20.5f}));
    EXPECT_EQ(t->Names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->Switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(t->Window.Min, 1);
    EXPECT_EQ(t->Window.Max, 2);
    ASSERT_EQ(t->Windows.size(), 2u);
    EXPECT_EQ(t->Windows[0].Min, 3);
    EXPECT_EQ(t->Windows[1].Max, 4);
    EXPECT_EQ(t->Material->Shader, "Lit");
    ASSERT_EQ(t->Materials.size(), 3u);
    EXPECT_EQ(t->Materials[0]->Color.w, 0.5f);  // colours are glm::vec4, alpha in w
    // A null entry keeps its place as an empty reference, so the list still has three entries and
    // Red.json stays at index 2.
    EXPECT_FALSE(t->Materials[1]);
    EXPECT_EQ(t->Level, 3);
    EXPECT_EQ(t.Path(), "settings/Tuning.json");
}

TEST_F(AssetDatabaseTest, FieldsLeftOutKeepTheirConstructedValues) {
    content.Write("Tuning.json", R"({"$type": "TestTuning", "Level": 1, "Fog": 3})");
    // The database is a temporary that is gone after this statement, so the returned handle must
    // keep the record alive by itself.
    auto t = content.Load().Get<TestTuning>("Tuning.json");
    EXPECT_EQ(t->Label, "unset");
    EXPECT_EQ(t->Count, 0);
    EXPECT_FALSE(t->Material);
    EXPECT_EQ(t->Fog, FogMode::ExponentialSquared);  // enums accept their integer values too
}

// The three spellings "Red.json", "./Red.json" and "sub/../Red.json" normalize to one path.
// Comparing addresses proves that the record is shared, not merely equal, and the count of 3 is A,
// B and one Red.
TEST_F(AssetDatabaseTest, AnAssetReferencedTwiceIsLoadedOnceAndShared) {
    content.Write("Red.json", R"({"$type": "TestMaterial"})")
        .Write("A.json", R"({"$type": "TestTuning", "Level": 1, "Material": "Red.json", "Materials": ["./Red.json"]})")
        .Write("B.json", R"({"$type": "TestTuning", "Level": 2, "Material": "sub/../Red.json"})");
    AssetDatabase db = content.Load();
    auto a = db.Get<TestTuning>("A.json");
    auto b = db.Get<TestTuning>("B.json");
    auto red = db.Get<TestMaterial>("Red.json");
    EXPECT_EQ(a->Material.Get(), red.Get());
    EXPECT_EQ(a->Materials[0].Get(), red.Get());
    EXPECT_EQ(b->Material.Get(), red.Get());
    EXPECT_EQ(db.Count(), 3u);
}

TEST_F(AssetDatabaseTest, GetNamesWhatIsMissingOrOfAnotherType) {
    content.Write("Red.json", R"({"$type": "TestMaterial"})");
    AssetDatabase db = content.Load();
    EXPECT_THROW(db.Get<TestMaterial>("Blue.json"), std::out_of_range);
    try {
        db.Get<TestTuning>("Red.json");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'Red.json' is a TestMaterial, not a TestTuning");
    }
}

// The hidden file is not valid JSON, so Load would throw if it were parsed.
TEST_F(AssetDatabaseTest, FilesOtherThanJsonAreNotAssets) {
    content.Write("README.md", "notes")
        .Write("Red.json", R"({"$type": "TestMaterial"})")
        .Write(".hidden.json", "{broken");
    AssetDatabase db = content.Load();
    EXPECT_EQ(db.Paths(), (std::vector<std::string>{"Red.json"}));
}

TEST_F(AssetDatabaseTest, MemoryContentLoadsLikeAFolder) {
    MemoryContentSource source(std::map<std::string, std::string>{
        {"Red.json", R"({"$type": "TestMaterial", "Shader": "Unlit"})"}, {"README", "x"}});
    AssetDatabase db(source);
    EXPECT_EQ(db.Get<TestMaterial>("Red.json")->Shader, "Unlit");
}
