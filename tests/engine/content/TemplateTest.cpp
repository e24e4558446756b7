/*
 * Writes small JSON files, loads them into an AssetDatabase and checks the objects that come out
 * in a World. The templates refer to objects by path from the template's root, and the tests
 * compare those references with the objects found by walking each copy's transforms, so names in
 * the JSON and paths in the tests have to change together. Several tests make two copies of one
 * template, which shows whether a reference, callback or text belongs to one copy or is shared.
 * The later tests cover typed template lookup and scenes registered from a scene list.
 */
#include "engine/content/Template.h"

#include <gtest/gtest.h>

#include "engine/content/Scene.h"
#include "engine/core/World.h"
#include "support/ContentFixtures.h"

using namespace engine;
using namespace content_fixtures;

namespace {

// A level: a facade on the root naming two chargers, a merge tutorial and a piece template;
// a charger names its parking zone, its label and a callback on the other charger.
constexpr const char* kLevel = R"({
  "$type": "Template",
  "root": {
    "name": "Level", "tag": "Level", "layer": 3,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{
      "$type": "TestFacade",
      "Chargers": ["Level/Chargers/A", "Level/Chargers/B"],
      "MergeTutorial": "Level/Tutorial",
      "PieceTemplate": "Piece.json",
      "Anything": "Level/Chargers/B:TestLabel",
      "Tweens": [{"Name": "Rise", "Target": "Level/Tutorial:Transform",
                  "OnStart": [{"target": "Level/Chargers/A:TestCharger", "method": "Unlock"}]}, {}]
    }],
    "children": [
      {"name": "Chargers", "children": [
        {"name": "A", "transform": {"position": [0, 0, 5]},
         "components": [
           {"$type": "TestCharger", "_id": 0, "_capacity": 10, "_zone": "Level/Chargers/A/Zone",
             "_label": "Level/Chargers/A",
            "_onFull": [{"target": "Level/Chargers/B:TestCharger", "method": "Unlock"}]},
           {"$type": "TestLabel", "Text": "A"}],
         "children": [{"name": "Zone", "active": false}]},
        {"name": "B", "components": [
           {"$type": "TestCharger", "$enabled": false, "_id": 1, "_capacity": 20},
           {"$type": "TestLabel", "Text": "B"}]}
      ]},
      {"name": "Tutorial", "active": false}
    ]
  }
})";

// A piece whose fields come partly from its base class, with a record naming a child.
constexpr const char* kPiece = R"({
  "$type": "Template",
  "root": {
    "name": "Piece",
    "components": [{
      "$type": "TestPiece", "_level": 2, "_body": "Piece/Body:Transform", "_tuning": "Tuning.json",
      "_slots": [{"Label": "Piece/Body", "Material": "Red.json",
        "OnShow": [{"target": "Piece:TestPiece", "method": "Show"}]}]
    }],
    "children": [{"name": "Body", "components": [{"$type": "TestLabel", "Text": "body"}]}]
  }
})";

// Authored text and lists in the forms that copies share or take from the pools.
class TestCaption : public Component {
public:
    // Copies made from one template point at the same characters until one of them is assigned.
    SharedString caption;
    PooledVector<Ref<GameObject>> around;
    PooledVector<SharedString> lines;
    // The JSON keys are the names given here, not the member names, so "Caption" in the content
    // fills caption.
    static void Describe(TypeBuilder<TestCaption>& type) {
        type.Base<Component>()
            .Component()
            .Field("Caption", &TestCaption::caption)
            .Field("Around", &TestCaption::around)
            .Field("Lines", &TestCaption::lines);
    }
};

// Around names a child and then the root itself, so a copy has to remap references in both
// directions of its own tree.
constexpr const char* kCaptioned = R"({
  "$type": "Template",
  "root": {
    "name": "Sign",
    "components": [{"$type": "TestCaption", "Caption": "Welcome to the windy coast", "Around": ["Sign/Post", "Sign"],
                    "Lines": ["first line", "a second, longer line"]}],
    "children": [{"name": "Post"}]
  }
})";

// The AssetDatabase is a local of each test, while the world belongs to the fixture, so copies
// left in the world are destroyed after the database they came from.
class TemplateTest : public ::testing::Test {
protected:
    // Loading is left to the tests, so one can write further files first, as the scene test does.
    // TestCaption is registered here because it is declared in this file and not among the shared
    // fixture types.
    void SetUp() override {
        RegisterFixtureTypes();
        TypeBuilder<TestCaption>("TestCaption");
        content.Write("Red.json", R"({"$type": "TestMaterial"})")
            .Write("Tuning.json", R"({"$type": "TestTuning", "Level": 1})")
            .Write("Level.json", kLevel)
            .Write("Piece.json", kPiece)
            .Write("Captioned.json", kCaptioned)
            .Write("PieceSettings.json",
                   R"({"$type": "TestPieceSettings", "PieceTemplate": "Piece.json", "AnyTemplate": "Level.json"})");
    }
    FixtureContent content;
    World world;
};

// The path starts below the object and leaves out its own name: "Chargers/A" here is
// "Level/Chargers/A" in the JSON. The object must exist, since the result of Find is dereferenced
// directly.
GameObject& Child(GameObject& object, const std::string& path) {
    return object.GetTransform().Find(path)->GetGameObject();
}

// Expects the charger under "Chargers" and a TestCharger on it; both A and B in kLevel meet this.
TestCharger& ChargerOf(GameObject& level, const std::string& name) {
    return *Child(level, "Chargers/" + name).GetComponent<TestCharger>();
}

}  // namespace

TEST_F(TemplateTest, ACopyKeepsTheTemplatesLocalPlacementUnderItsParent) {
    AssetDatabase db = content.Load();
    GameObject& parent = world.CreateGameObject("Parent");
    // Moving and turning the parent makes local and world placement differ. If the copy kept (1,
    // 2, 3) as its world position, its local position under this parent would be something else.
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 45, 0});

    GameObject& level = db.Get<Template>("Level.json")->Instantiate(world, &parent.GetTransform());

    Transform& t = level.GetTransform();
    EXPECT_EQ(t.Parent(), &parent.GetTransform());
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(t.LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));
    EXPECT_EQ(level.Name(), "Level");
    EXPECT_EQ(level.Tag(), "Level");
    EXPECT_EQ(level.Layer(), 3);
    EXPECT_EQ(Child(level, "Chargers/A").GetTransform().LocalPosition(), glm::vec3(0, 0, 5));
    EXPECT_FALSE(Child(level, "Chargers/A/Zone").ActiveSelf());
    EXPECT_FALSE(Child(level, "Tutorial").ActiveSelf());
    // B has no "active" key, so this is the default. Its "$enabled": false switches off the
    // charger component and leaves the object active.
    EXPECT_TRUE(Child(level, "Chargers/B").ActiveSelf());
    EXPECT_FALSE(ChargerOf(level, "B").Enabled());
    EXPECT_EQ(Child(level, "Chargers/B").GetComponent<TestLabel>()->Text, "B");
}

TEST_F(TemplateTest, ReferencesInsideACopyPointIntoThatCopy) {
    AssetDatabase db = content.Load();
    auto level = db.Get<Template>("Level.json");
    // With two copies of equal names in one world, a reference looked up by name across the world
    // could land in the wrong copy.
    GameObject& first = level->Instantiate(world);
    GameObject& second = level->Instantiate(world);

    for (GameObject* copy : {&first, &second}) {
        auto& facade = *copy->GetComponent<TestFacade>();
        TestCharger& a = ChargerOf(*copy, "A");
        TestCharger& b = ChargerOf(*copy, "B");
        ASSERT_EQ(facade.Chargers.size(), 2u);
        // The JSON gives only the object's path here, and the reference still arrives at its
        // TestCharger. MergeTutorial uses the same form and gets the GameObject itself.
        EXPECT_EQ(facade.Chargers[0].Get(), &a);
        EXPECT_EQ(facade.Chargers[1].Get(), &b);
        EXPECT_EQ(facade.MergeTutorial.Get(), &Child(*copy, "Tutorial"));
        // B carries both a charger and a label, and the authored "Level/Chargers/B:TestLabel"
        // picks the label by the type after the colon.
        EXPECT_EQ(facade.Anything.Get(), Child(*copy, "Chargers/B").GetComponent<TestLabel>());
        EXPECT_EQ(a.Zone().Get(), &Child(*copy, "Chargers/A/Zone"));
        EXPECT_EQ(a.Label().Get(), Child(*copy, "Chargers/A").GetComponent<TestLabel>());
        // B authors no "_zone", so its reference stays empty and does not pick up A's.
        EXPECT_FALSE(b.Zone());
    }
    // Records deriving from an abstract record: fields of both, references remapped.
    auto& tweens = first.GetComponent<TestFacade>()->Tweens;
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_EQ(tweens[0].Name, "Rise");
    // The second tween is authored as {}, so its name is the default.
    EXPECT_EQ(tweens[1].Name, "NewTween");
    EXPECT_EQ(tweens[0].Target.Get(), &Child(first, "Tutorial").GetTransform());
    tweens[0].OnStart.Invoke();
    EXPECT_EQ(ChargerOf(first, "A").unlocks, 1);
    EXPECT_EQ(ChargerOf(second, "A").unlocks, 0);

    // The callback list calls the method on its own copy's charger only.
    ChargerOf(first, "A").OnFull().Invoke();
    EXPECT_EQ(ChargerOf(first, "B").unlocks, 1);
    EXPECT_EQ(ChargerOf(second, "B").unlocks, 0);
}

TEST_F(TemplateTest, AssetReferencesAreSharedAndRecordReferencesRemapped) {
    AssetDatabase db = content.Load();
    auto settings = db.Get<TestPieceSettings>("PieceSettings.json");
    // Instantiating through the settings field gives the piece component and not its GameObject,
    // hence the null check on both before they are used.
    TestPiece* one = settings->PieceTemplate.Instantiate(world);
    TestPiece* two = settings->PieceTemplate.Instantiate(world);
    ASSERT_TRUE(one && two);

    EXPECT_EQ(one->level, 2);  // a field of the base class
    EXPECT_EQ(one->tuning.Get(), db.Get<TestTuning>("Tuning.json").Get());
    // Pointer equality shows that both pieces hold the one loaded asset; the transforms and labels
    // below are separate for each copy.
    EXPECT_EQ(one->tuning.Get(), two->tuning.Get());
    ASSERT_EQ(one->slots.size(), 1u);
    EXPECT_EQ(one->slots[0].Material.Get(), two->slots[0].Material.Get());
    GameObject& body = Child(one->GetGameObject(), "Body");
    EXPECT_EQ(one->body.Get(), &body.GetTransform());
    EXPECT_EQ(one->slots[0].Label.Get(), body.GetComponent<TestLabel>());
    EXPECT_NE(two->slots[0].Label.Get(), one->slots[0].Label.Get());
    // The callback targets "Piece:TestPiece", the root that holds the slot, so only the piece
    // whose slot is invoked may count a show.
    one->slots[0].OnShow.Invoke();
    EXPECT_EQ(one->shown, 1);
    EXPECT_EQ(two->shown, 0);
}

// Copies share the authored text (one text, however many copies) and read pooled lists like
// any list, their references pointing into each copy; text set on one copy is its own.
TEST_F(TemplateTest, SharedTextAndPooledListsAreCopiedLikeTheirPlainForms) {
    AssetDatabase db = content.Load();
    auto sign = db.Get<Template>("Captioned.json");
    auto* one = sign->Instantiate<TestCaption>(world);
    auto* two = sign->Instantiate<TestCaption>(world);
    ASSERT_TRUE(one && two);

    EXPECT_EQ(one->caption, "Welcome to the windy coast");
    // Equal text would also pass if each copy had its own characters, so the addresses are
    // compared.
    EXPECT_EQ(one->caption.Str().data(), two->caption.Str().data());
    ASSERT_EQ(one->lines.size(), 2u);
    EXPECT_EQ(one->lines[1], "a second, longer line");
    for (TestCaption* copy : {one, two}) {
        GameObject& root = copy->GetGameObject();
        ASSERT_EQ(copy->around.size(), 2u);
        EXPECT_EQ(copy->around[0].Get(), &Child(root, "Post"));
        EXPECT_EQ(copy->around[1].Get(), &root);
    }
    // Assigning must not write through the shared characters: the other copy and a copy made
    // afterwards both still read the authored caption.
    one->caption = "Closed for the winter";
    EXPECT_EQ(two->caption, "Welcome to the windy coast");
    EXPECT_EQ(sign->Instantiate<TestCaption>(world)->caption, "Welcome to the windy coast");

    // Replaces the file after loading, with a number where text belongs and a boolean as the
    // second line. "fine" at index 0 is valid and must not be reported.
    content.Write("Captioned.json", R"({"$type": "Template", "root": {"name": "Sign",
        "components": [{"$type": "TestCaption", "Caption": 7, "Lines": ["fine", false]}]}})");
    std::vector<std::string> problems;
    // Keeps the pointers for this file only. List positions in them count from zero, so the bad
    // second line is Lines/1, and the comparison also fixes the order of the two problems.
    for (const ContentIssue& issue : content.Check())
        if (issue.file == "Captioned.json") problems.push_back(issue.pointer);
    EXPECT_EQ(problems, (std::vector<std::string>{"/root/components/0/Caption", "/root/components/0/Lines/1"}));
}

TEST_F(TemplateTest, AwakeAndOnEnableRunOnlyOnceEveryFieldIsSet) {
    AssetDatabase db = content.Load();
    GameObject& level = db.Get<Template>("Level.json")->Instantiate(world);
    TestCharger& a = ChargerOf(level, "A");
    TestCharger& b = ChargerOf(level, "B");
    EXPECT_EQ(a.capacityAtAwake, 10);
    // Zone is A's child and is authored after A's components, so Awake can see it only if the
    // child was created and the reference set beforehand.
    EXPECT_TRUE(a.zoneAtAwake);
    EXPECT_TRUE(a.enableSeen);
    // B is disabled, yet its Awake ran and saw 20; being disabled holds back OnEnable alone.
    EXPECT_EQ(b.capacityAtAwake, 20);
    EXPECT_FALSE(b.enableSeen);  // authored disabled
}

TEST_F(TemplateTest, InstantiateReturnsTheRootComponentAskedFor) {
    AssetDatabase db = content.Load();
    auto level = db.Get<Template>("Level.json");
    EXPECT_NE(level->Instantiate<TestFacade>(world), nullptr);
    // Counted after the first copy was made, so the difference of one below belongs to the
    // TestCharger call alone.
    const std::size_t before = world.RootObjects().size();
    EXPECT_EQ(level->Instantiate<TestCharger>(world), nullptr);  // the root has none
    EXPECT_EQ(world.RootObjects().size(), before + 1);           // the copy is made all the same
    // Asking for GameObject gives the root itself, not a component on it.
    EXPECT_EQ(level->Instantiate<GameObject>(world)->Name(), "Level");

    auto settings = db.Get<TestPieceSettings>("PieceSettings.json");
    GameObject& parent = world.CreateGameObject("Slot");
    // This form takes just the parent transform and no world.
    GameObject* any = settings->AnyTemplate.Instantiate(parent.GetTransform());
    EXPECT_EQ(any->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(db.GetTemplate<TestFacade>("Level.json").Instantiate(world)->Chargers.size(), 2u);
    // The typed lookup itself throws when the root lacks the component, whereas
    // Instantiate<TestCharger> above returned null and still made the copy.
    EXPECT_THROW(db.GetTemplate<TestPiece>("Level.json"), std::invalid_argument);
}

TEST_F(TemplateTest, ContentScenesRegisterByBuildIndex) {
    // The position in "Scenes" is the build index: Boot is 0 and Game is 1. In Game, the Hud
    // refers to a child of World, a separate root object that comes later in the file.
    content.Write("scenes.json", R"({"$type": "SceneList", "Scenes": ["scenes/Boot.json", "scenes/Game.json"]})")
        .Write("scenes/Boot.json", R"({"$type": "Scene", "objects": [{"name": "Loader"}]})")
        .Write("scenes/Game.json", R"({"$type": "Scene", "objects": [
            {"name": "Hud", "components": [{"$type": "TestFacade", "MergeTutorial": "World/Tutorial"}]},
            {"name": "World", "children": [{"name": "Tutorial"}]}]})");
    AssetDatabase db = content.Load();
    db.RegisterScenes(world);

    // Starting with index 1 shows that the index picks the scene, not the order of loading.
    world.LoadSceneNow(1);
    EXPECT_EQ(world.ActiveSceneName(), "Game");
    ASSERT_EQ(world.RootObjects().size(), 2u);
    auto* facade = world.FindObjectOfType<TestFacade>();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->MergeTutorial.Get(), world.FindGameObject("Tutorial"));

    world.LoadSceneNow(0);
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
    // Game had two root objects; a count of one means loading Boot removed them.
    EXPECT_EQ(world.RootObjects().size(), 1u);
    EXPECT_EQ(world.RootObjects()[0]->Name(), "Loader");
}

TEST_F(TemplateTest, RegisteringScenesNeedsASceneList) {
    AssetDatabase db = content.Load();
    // The fixture writes no scenes.json. Load succeeds without it, and the error comes only when
    // scenes are registered.
    EXPECT_THROW(db.RegisterScenes(world), ContentError);
}
