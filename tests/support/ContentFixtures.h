// Fixture types for the content tests: a settings asset with a field of every kind, a
// material, records, enums, and a few components that refer to each other, plus a
// helper that writes fixture files into a temporary content folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ContentSource.h"
#include "engine/content/TemplateRef.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/TypeRegistry.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace content_fixtures {

// The values start at 1, so a zeroed FogMode matches no member and a field of this type needs an
// explicit default.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// Single bits, to be combined: ToX with ToZ is 2 + 8 = 10. Zero means no axis.
enum class Axes { ToX = 2, ToY = 4, ToZ = 8 };

struct Range {
    float Min = 0;
    float Max = 0;
    // Ties each name used in content to a member. The names are plain strings, so renaming a
    // member does not rename the field.
    static void Describe(engine::TypeBuilder<Range>& type) {
        type.Record().Field("Min", &Range::Min).Field("Max", &Range::Max);
    }
};

class TestMaterial : public engine::Asset {
public:
    glm::vec4 Color{1};
    std::string Shader;
    static void Describe(engine::TypeBuilder<TestMaterial>& type) {
        type.Base<engine::Asset>().Asset().Field("Color", &TestMaterial::Color).Field("Shader", &TestMaterial::Shader);
    }
};

// One field for each kind of value the content code has to read. The defaults are plain, so a test
// can tell a field that was set from one left alone; Label starts as "unset" so that even an empty
// text shows.
class TestTuning : public engine::Asset {
public:
    bool Flag = false;
    int Count = 0;
    float Speed = 0;
    double Precise = 0;
    std::string Label = "unset";
    glm::vec2 Span{0};
    glm::vec3 Offset{0};
    glm::vec4 Tint{0};
    // glm takes w first here, so this is the identity rotation.
    glm::quat Turn{1, 0, 0, 0};
    FogMode Fog = FogMode::Linear;
    Axes Keep{};
    std::vector<float> Capacities;
    std::vector<std::string> Names;
    // vector<bool> hands out proxy objects and not bool references, so code that fills list
    // elements in place needs a separate path for it.
    std::vector<bool> Switches;
    Range Window;
    std::vector<Range> Windows;
    engine::AssetRef<TestMaterial> Material;
    std::vector<engine::AssetRef<TestMaterial>> Materials;
    engine::Ref<engine::GameObject> Owner;  // not allowed in an asset: there is no scene to name
    int Level = 0;

    static void Describe(engine::TypeBuilder<TestTuning>& type) {
        type.Base<engine::Asset>()
            .Asset()
            .Field("Flag", &TestTuning::Flag)
            .Field("Count", &TestTuning::Count)
            .Field("Speed", &TestTuning::Speed)
            .Field("Precise", &TestTuning::Precise)
            .Field("Label", &TestTuning::Label)
            .Field("Span", &TestTuning::Span)
            .Field("Offset", &TestTuning::Offset)
            .Field("Tint", &TestTuning::Tint)
            .Field("Turn", &TestTuning::Turn)
            .Field("Fog", &TestTuning::Fog)
            .Field("Keep", &TestTuning::Keep)
            .Field("Capacities", &TestTuning::Capacities)
            .Field("Names", &TestTuning::Names)
            .Field("Switches", &TestTuning::Switches)
            .Field("Window", &TestTuning::Window)
            .Field("Windows", &TestTuning::Windows)
            .Field("Material", &TestTuning::Material)
            .Field("Materials", &TestTuning::Materials)
            .Field("Owner", &TestTuning::Owner)
            .Field("Level", &TestTuning::Level)
            .Required()
            .Validate([](const TestTuning& t, engine::ValidationContext& v) {
                // Goes through the whole list without stopping at the first bad entry, and puts
                // the index in the path. Capacities of 5, 0 and -1 give errors at Capacities/1 and
                // Capacities/2.
                for (std::size_t i = 0; i < t.Capacities.size(); ++i)
                    if (t.Capacities[i] <= 0) v.Error("Capacities/" + std::to_string(i), "capacity must be positive");
            });
    }
};

// Declared ahead because TestCharger holds a reference to a TestLabel, which is defined after it.
class TestLabel;

// A component whose fields name other objects of its template.
class TestCharger : public engine::Behaviour {
public:
    int Id() const { return _id; }
    float Capacity() const { return _capacity; }
    const engine::Ref<engine::GameObject>& Zone() const { return _zone; }
    const engine::Ref<TestLabel>& Label() const { return _label; }
    const engine::CallbackList& OnFull() const { return _onFull; }
    // Counts calls to Unlock, which is registered by name below, so a test can see whether a
    // callback reached this object and how often.
    int unlocks = 0;
    // What Awake saw: fields and references are set before it runs.
    float capacityAtAwake = -1;
    bool zoneAtAwake = false;
    bool enableSeen = false;

    void Unlock() { ++unlocks; }
    void Awake() override {
        // Copies the state at this moment; reading the fields later could not show whether they
        // were set before Awake or after it.
        capacityAtAwake = _capacity;
        zoneAtAwake = _zone.Exists();
    }
    void OnEnable() override { enableSeen = true; }

    // Being a member, it can register the private fields, so they need no setters for content to
    // fill them.
    static void Describe(engine::TypeBuilder<TestCharger>& type) {
        type.Base<engine::Behaviour>()
            .Component()
            .Field("_id", &TestCharger::_id)
            .Field("_capacity", &TestCharger::_capacity)
            .Field("_zone", &TestCharger::_zone)
            .Field("_label", &TestCharger::_label)
            .Field("_onFull", &TestCharger::_onFull)
            .Method("Unlock", &TestCharger::Unlock)
            .Validate([](const TestCharger& c, engine::ValidationContext& v) {
                // Zero is accepted, unlike the capacities in TestTuning, which must be above zero.
                if (c._capacity < 0) v.Error("_capacity", "capacity must not be negative");
            });
    }

private:
    int _id = 0;
    float _capacity = 0;
    engine::Ref<engine::GameObject> _zone;
    engine::Ref<TestLabel> _label;
    engine::CallbackList _onFull;
};

class TestLabel : public engine::Component {
public:
    std::string Text;
    static void Describe(engine::TypeBuilder<TestLabel>& type) {
        type.Base<engine::Component>().Component().Field("Text", &TestLabel::Text);
    }
};

// A record that holds references, nested in a component (like a renderer and its material).
struct TestSlot {
    // An object of the template, an asset and a list of callbacks: three kinds of reference, each
    // of which must also be resolved inside a record in a list.
    engine::Ref<TestLabel> Label;
    engine::AssetRef<TestMaterial> Material;
    engine::CallbackList OnShow;
    static void Describe(engine::TypeBuilder<TestSlot>& type) {
        type.Record()
            .Field("Label", &TestSlot::Label)
            .Field("Material", &TestSlot::Material)
            .Field("OnShow", &TestSlot::OnShow);
    }
};

// A base with fields of its own, and a component deriving from it.
class TestEntity : public engine::Behaviour {
public:
    int level = 1;
    std::vector<TestSlot> slots;
    static void Describe(engine::TypeBuilder<TestEntity>& type) {
        // The content names carry an underscore that the members lack. There is no Component()
        // call here, unlike in TestPiece, which is the type meant to be placed on an object.
        type.Base<engine::Behaviour>().Field("_level", &TestEntity::level).Field("_slots", &TestEntity::slots);
    }
};

class TestPiece : public TestEntity {
public:
    engine::Ref<engine::Transform> body;
    engine::AssetRef<TestTuning> tuning;
    int shown = 0;
    void Show() { ++shown; }
    // Lists just the fields added here; level and slots are described by TestEntity, reached
    // through Base. A piece in content can therefore set "_level" next to "_body".
    static void Describe(engine::TypeBuilder<TestPiece>& type) {
        type.Base<TestEntity>()
            .Component()
            .Field("_body", &TestPiece::body)
            .Field("_tuning", &TestPiece::tuning)
            .Method("Show", &TestPiece::Show);
    }
};

// An abstract base record and a record deriving from it (like tween entries).
struct TestDoer {
    virtual ~TestDoer() = default;
    // Pure virtual, so no TestDoer can be created. It is registered all the same, which requires
    // the registry to accept a type it cannot construct.
    virtual int Kind() const = 0;
    std::string Name = "NewTween";
    engine::CallbackList OnStart;
    static void Describe(engine::TypeBuilder<TestDoer>& type) {
        type.Record().Field("Name", &TestDoer::Name).Field("OnStart", &TestDoer::OnStart);
    }
};

struct TestTweenDoer : TestDoer {
    int Kind() const override { return 1; }
    engine::Ref<engine::Component> Target;
    static void Describe(engine::TypeBuilder<TestTweenDoer>& type) {
        type.Base<TestDoer>().Record().Field("Target", &TestTweenDoer::Target);
    }
};

// The root of a level template.
class TestFacade : public engine::Behaviour {
public:
    std::vector<engine::Ref<TestCharger>> Chargers;
    engine::Ref<engine::GameObject> MergeTutorial;
    engine::TemplateRef<TestPiece> PieceTemplate;
    engine::Ref<engine::Object> Anything;
    // Held by value as the derived type, so elements keep their Target and are not cut down to the
    // base record.
    std::vector<TestTweenDoer> Tweens;
    static void Describe(engine::TypeBuilder<TestFacade>& type) {
        type.Base<engine::Behaviour>()
            .Component()
            .Field("Chargers", &TestFacade::Chargers)
            .Field("MergeTutorial", &TestFacade::MergeTutorial)
            .Field("PieceTemplate", &TestFacade::PieceTemplate)
            .Field("Anything", &TestFacade::Anything)
            .Field("Tweens", &TestFacade::Tweens)
            .Validate([](const TestFacade& f, engine::ValidationContext& v) {
                // Each charger's id must equal its position: ids 0, 2 give an error at Chargers/1.
                // A reference that does not resolve is passed over here, so this rule adds no
                // second message about it.
                for (std::size_t i = 0; i < f.Chargers.size(); ++i)
                    if (const TestCharger* c = v.Resolve(f.Chargers[i]); c && c->Id() != static_cast<int>(i))
                        v.Error("Chargers/" + std::to_string(i), "charger ids must match their index");
            });
    }
};

// A settings asset holding a template reference (like the windmill template).
class TestPieceSettings : public engine::Asset {
public:
    // One template reference asks for a particular component type, the other takes a plain game
    // object, so both the typed and the untyped case can be tested.
    engine::TemplateRef<TestPiece> PieceTemplate;
    engine::TemplateRef<engine::GameObject> AnyTemplate;
    static void Describe(engine::TypeBuilder<TestPieceSettings>& type) {
        type.Base<engine::Asset>()
            .Asset()
            .Field("PieceTemplate", &TestPieceSettings::PieceTemplate)
            .Field("AnyTemplate", &TestPieceSettings::AnyTemplate);
    }
};

// Call this before loading content that uses these types. Each statement builds a temporary that
// does its work by the end of the line. Content must use the names given here, which differ from
// the C++ ones for FogMode, Axes and Range.
inline void RegisterFixtureTypes() {
    engine::EnumBuilder<FogMode>("TestFogMode")
        .Member("Linear", FogMode::Linear)
        .Member("Exponential", FogMode::Exponential)
        .Member("ExponentialSquared", FogMode::ExponentialSquared);
    // Flags() marks the members as combinable, which TestFogMode above is not.
    engine::EnumBuilder<Axes>("TestAxes")
        .Flags()
        .Member("ToX", Axes::ToX)
        .Member("ToY", Axes::ToY)
        .Member("ToZ", Axes::ToZ);
    engine::TypeBuilder<Range>("TestRange");
    engine::TypeBuilder<TestMaterial>("TestMaterial");
    engine::TypeBuilder<TestTuning>("TestTuning");
    engine::TypeBuilder<TestLabel>("TestLabel");
    engine::TypeBuilder<TestCharger>("TestCharger");
    engine::TypeBuilder<TestSlot>("TestSlot");
    engine::TypeBuilder<TestPiece>("TestPiece");  // before its base: the order does not matter
    engine::TypeBuilder<TestEntity>("TestEntity");
    engine::TypeBuilder<TestDoer>("TestDoer");
    engine::TypeBuilder<TestTweenDoer>("TestTweenDoer");
    engine::TypeBuilder<TestFacade>("TestFacade");
    engine::TypeBuilder<TestPieceSettings>("TestPieceSettings");
}

// A content folder in a fresh temporary folder, filled file by file.
class FixtureContent {
public:
    // Creates the folder at once, so a fixture with no files written is an empty content folder
    // and not a missing one.
    FixtureContent() { std::filesystem::create_directories(Root()); }
    std::filesystem::path Root() const { return _temp.Path() / "content"; }
    // The folder around the content folder, for files that must stay out of reach.
    const std::filesystem::path& Outside() const { return _temp.Path(); }

    // The path is relative to the content folder. Returns the fixture itself, so several files can
    // be written in one chained expression.
    FixtureContent& Write(const std::string& path, const std::string& text) {
        testing_support::WriteFile(Root(), path, text);
        return *this;
    }
    // Builds a new database from the folder on each call, so a test can write more files and load
    // again.
    engine::AssetDatabase Load() const { return engine::AssetDatabase(engine::FolderContentSource(Root())); }
    // Gives the caller the list of issues in the same folder and no database, for tests about
    // content that is meant to be wrong.
    std::vector<engine::ContentIssue> Check() const {
        return engine::AssetDatabase::Check(engine::FolderContentSource(Root()));
    }

private:
    // Root() and Outside() are both derived from this folder, so paths taken from them belong to
    // this fixture alone.
    testing_support::TempFolder _temp;
};

}  // namespace content_fixtures
