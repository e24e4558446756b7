// The engine's own components and assets authored as content: a scene with every kind,
// a template copied twice, and the mistakes validation reports in such files.
#include "engine/EngineTypes.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/content/Scene.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/effects/Rotator.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "support/ContentFixtures.h"
#include "support/PngBytes.h"

using content_fixtures::FixtureContent;

namespace {

// Material properties are read by integer id, so the tests turn a name such as "_Fill" into its id
// here before asking a material or a renderer's resolved block for the value.
int Id(const char* name) { return engine::Material::PropertyToID(name); }

// A component whose code sets the trigger "Pop" and plays the state "Idle" on its animator.
class AnimatorDriver : public engine::Behaviour {
public:
    // In content this is written as object path and component type, "Driven:Animator". The field
    // is a reference into the same file, so validation can follow it before any object is built.
    engine::Ref<engine::Animator> animator;
    // Runs through the TypeBuilder that a test creates, so the type exists in content only after
    // that statement. The field name given here is both the key in the JSON and the last part of
    // the pointer in a reported issue.
    static void Describe(engine::TypeBuilder<AnimatorDriver>& type) {
        type.Base<engine::Behaviour>()
            .Component()
            .Field("animator", &AnimatorDriver::animator)
            .Validate([](const AnimatorDriver& d, engine::ValidationContext& v) {
                // Follows the reference to the animator authored in the file being checked, not to
                // a live object. Both requirements below read that animator's controller, and an
                // animator authored without one yields no issue.
                const engine::Animator* driven = v.Resolve(d.animator);
                // The parameter's type is checked as well as its name: a controller that declares
                // "Pop" as a Bool is reported although the name matches. The string "animator"
                // places the issue at this component's field.
                engine::Animator::RequireParameter(v, "animator", driven, engine::Animator::StringToHash("Pop"),
                                                   engine::AnimatorParameterType::Trigger);
                // The code plays this state by its hash, which gives no hint of a misspelt name,
                // so the controller must list a state called "Idle".
                engine::Animator::RequireState(v, "animator", driven, engine::Animator::StringToHash("Idle"));
            });
    }
};

// The assets every scene below uses.
void WriteAssets(FixtureContent& content) {
    // The paths written here are the ones the scene, the templates and the tests refer to, so
    // renaming one breaks them together. The texture's grass.png is not written, and the texture
    // is still accepted, while the cubemap gets a real image because its pixels load with the
    // content. A cubemap with faces of 4 pixels is 24 by 4. The Pop clip expects a child "Body"
    // with a second material slot, a child "Flag" and a component answering "SwitchOff".
    content
        .Write("materials/Body.json", R"({"$type": "Material", "name": "Body", "shader": "Standard",
            "floats": {"_Glossiness": 0.5}, "colors": {"_Color": [1, 0, 0, 1]}, "vectors": {"_Tiling": [2, 2, 0, 0]}})")
        .Write("materials/Ring.json", R"({"$type": "Material", "shader": "Unlit", "floats": {"_Fill": 0}})")
        .Write("meshes/Windmill.json", R"({"$type": "Mesh", "name": "Windmill", "parts": [
            {"primitive": "Cylinder", "scale": [0.5, 3, 0.5]},
            {"primitive": "Box", "position": [0, 3, 0.3], "eulerAngles": [0, 0, 45],
              "materialSlot": 1, "color": [1, 1, 0, 1]}]})")
        .Write("meshes/Ball.json", R"({"$type": "Mesh", "primitive": "Sphere"})")
        .Write("textures/Grass.json", R"({"$type": "Texture", "path": "textures/grass.png"})")
        .Write("textures/Sky.json", R"({"$type": "Cubemap", "name": "Sky", "path": "textures/sky.png"})")
        .Write("textures/sky.png", testing_support::PlainCubemapPng(4, {90, 140, 220, 255}))
        .Write("navigation/Floor.json", R"({"$type": "NavMeshData", "name": "Floor",
            "sourceBounds": {"center": [0, 0, 0], "extents": [10, 1, 10]},
            "walkableAreas": [{"center": [0, 0, 0], "size": [20, 0, 20], "area": 2}]})")
        .Write("animation/Pop.json", R"({"$type": "AnimationClip", "name": "Pop", "length": 1, "curves": [
            {"path": "Body", "property": "LocalScale", "keys": [{"time": 0, "value": [1, 1, 1]},
              {"time": 1, "value": [2, 2, 2]}]},
            {"path": "Body", "property": "MaterialFloat", "name": "_Fill", "materialIndex": 1,
             "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
            {"path": "Flag", "property": "Active", "keys": [{"time": 0, "value": 0}]}],
            "events": [{"time": 0.5, "method": "SwitchOff"}]})")
        .Write("animation/Windmill.json", R"({"$type": "AnimatorController", "name": "Windmill",
            "parameters": [{"name": "Pop", "type": "Trigger"}, {"name": "Speed", "type": "Float", "defaultFloat": 1}],
            "states": [{"name": "Idle"}, {"name": "Pop", "clip": "animation/Pop.json"}],
            "transitions": [{"to": "Pop", "conditions": [{"parameter": "Pop", "mode": "If"}]},
                            {"from": "Pop", "to": "Idle", "afterClip": true}]})");
}

// References between objects are written as a path from a root object's name, a colon and a
// component type, such as "Windmill/Body:Transform". References to assets are file paths. The
// Windmill object meets what the Pop clip needs: children Body and Flag, two materials on Body,
// and a Rotator that answers SwitchOff. The tests below repeat many of these numbers, so a change
// here has to be made there too.
const char* kScene = R"({"$type": "Scene", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -10]}, "components": [
    {"$type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "clearFlags": "SolidColor",
      "backgroundColor": [0, 0, 0, 1]},
    {"$type": "CameraBrain", "blendTime": 0.25}]},
  {"name": "Sun", "transform": {"rotation": [50, -30, 0]}, "components": [
    {"$type": "Light", "color": [1, 0.9, 0.8, 1], "intensity": 1.5}]},
  {"name": "Windmill", "components": [
    {"$type": "Animator", "controller": "animation/Windmill.json"},
    {"$type": "Rotator", "rotationRate": [0, 0, 180], "space": "World"},
    {"$type": "Rigidbody"},
    {"$type": "BoxCollider", "size": [1, 3, 1], "center": [0, 1.5, 0], "isTrigger": true}], "children": [
    {"name": "Body", "components": [
      {"$type": "MeshFilter", "mesh": "meshes/Windmill.json"},
      {"$type": "MeshRenderer", "sharedMaterials": ["materials/Body.json", "materials/Ring.json"]}]},
    {"name": "Flag"},
    {"name": "Sparks", "components": [
      {"$type": "ParticleSystem", "main": {"duration": 2, "loop": false,
        "startColor": [1, 1, 0, 1]}, "emissionRate": 30},
      {"$type": "ParticleSystemRenderer", "renderMode": "Mesh", "mesh": "meshes/Ball.json",
        "sharedMaterials": ["materials/Ring.json"]}]},
    {"name": "Ball", "components": [{"$type": "SphereCollider", "radius": 2}]}]},
  {"name": "Follow Cam", "components": [
    {"$type": "VirtualCamera", "priority": 20, "follow": "Windmill:Transform", "lookAt": "Windmill/Body:Transform",
     "transposer": {"binding": "LockToTarget", "followOffset": [0, 2, -6], "xDamping": 0,
       "yDamping": 0.5, "zDamping": 2},
     "lens": {"fieldOfView": 35}},
    {"$type": "PerlinNoise", "amplitudeGain": 0.5, "seed": 7, "profile": {"positionAmplitude": [1, 1, 1]}}]},
  {"name": "Canvas", "components": [
    {"$type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
      "matchWidthOrHeight": 1}], "children": [
    {"name": "Hud", "components": [
      {"$type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"$type": "Panel", "color": [0, 0, 0, 0.5], "raycastTarget": false}], "children": [
      {"name": "Stop", "components": [
        {"$type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 120]},
        {"$type": "Image", "sprite": "ButtonBase"},
        {"$type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1], "interactable": true,
         "onClick": [{"target": "Windmill:Rotator", "method": "SwitchOff"}],
         "onPress": [{"target": "Windmill/Sparks:ParticleSystem", "method": "Play"}],
         "onRelease": []}]},
      {"name": "Level", "components": [
        {"$type": "RectTransform"},
        {"$type": "TextLabel", "text": "Level 1", "size": 48, "alignment": "TopLeft", "color": [1, 1, 1, 1]}]}]}]}
]})";

class EngineTypesContent : public ::testing::Test {
protected:
    // The types have to be described before content is loaded or checked, since files name them
    // through "$type". This runs before each test, so the description is repeated when several
    // tests share a process. The assets are only written here; a test may add or replace files
    // until it calls Load or Check.
    void SetUp() override {
        engine::DescribeEngineTypes();
        WriteAssets(content);
    }
    // Finds a component by a path whose first part is the name of a root object and whose
    // remainder is looked up below that root. For "Canvas/Hud/Stop" the slash is at 6, the root
    // name is "Canvas" and the remainder is "Hud/Stop".
    template <class T>
    T& Find(const char* path) {
        // Both views point into the caller's string, which outlives the call, so splitting the
        // path copies nothing.
        const std::string_view full(path);
        const std::size_t slash = full.find('/');
        // Without a slash the position is npos, and substr(0, npos) is the whole path, so
        // "Windmill" is matched as a root name and the root's own transform is used.
        const std::string_view rootName = full.substr(0, slash);
        for (engine::GameObject* root : world.RootObjects()) {
            if (root->Name() != rootName) continue;
            engine::Transform* found = slash == std::string_view::npos
                                           ? &root->GetTransform()
                                           : root->GetTransform().Find(full.substr(slash + 1));
            // A missing child or component does not end the search: the loop goes on to a later
            // root of the same name. When two roots share a name and both have the component, the
            // earlier one is returned.
            if (T* component = found ? found->GetGameObject().GetComponent<T>() : nullptr) return *component;
        }
        // Throwing lets the function return a reference. A wrong path then fails the test with the
        // path in the message instead of going on with a null pointer.
        throw std::out_of_range(std::string("no component of the type at ") + path);
    }
    // Builds the scene above into the world; the database stays for the assets.
    void BuildScene() {
        // The scene file must be written before the load on the next line, because the database is
        // made from the files present at that moment.
        content.Write("scenes/Test.json", kScene);
        // Kept in the fixture rather than in a local, so that a test can fetch the same assets
        // afterwards and compare them with what the built objects hold.
        database.emplace(content.Load());
        database->Get<engine::Scene>("scenes/Test.json")->Build(world);
    }
    // Members are destroyed in reverse order: the world with its objects goes first, then the
    // database their assets came from, then the content. Keep this order when adding members.
    FixtureContent content;
    // Stays empty until BuildScene runs. Tests that only check files, or that load their own
    // database, leave it so and must not dereference it.
    std::optional<engine::AssetDatabase> database;
    engine::World world;
};

}  // namespace

TEST_F(EngineTypesContent, OneCallRegistersEveryEngineType) {
    // The registry is global to the process, and SetUp has already filled it by the time this
    // reads it.
    const auto& registry = engine::TypeRegistry::Global();
    for (const char* name : {"Camera",      "Light",       "MeshFilter",     "MeshRenderer",
                             "Animator",    "Canvas",      "RectTransform",  "Image",
                             "Panel",       "Button",      "TextLabel",      "VirtualCamera",
                             "PerlinNoise", "CameraBrain", "ParticleSystem", "ParticleSystemRenderer",
                             "Rotator",     "BoxCollider", "SphereCollider", "Rigidbody"}) {
        const engine::TypeInfo* type = registry.Find(name);
        // Stops the test at an unregistered name, because the lines after it dereference the
        // pointer.
        ASSERT_NE(type, nullptr) << name;
        // A component type needs a function that adds it to an object, and it must also lead back
        // to "Component" through its described bases. A type described without its base would pass
        // the first check and fail the second.
        EXPECT_TRUE(type->addComponent) << name;
        EXPECT_TRUE(type->IsA(*registry.Find("Component"))) << name;
    }
    for (const char* name :
         {"Material", "Mesh", "Texture", "Cubemap", "AnimationClip", "AnimatorController", "NavMeshData"}) {
        const engine::TypeInfo* type = registry.Find(name);
        ASSERT_NE(type, nullptr) << name;
        // Assets have the same two conditions in their own form: a function that makes the asset,
        // and a base chain that reaches "Asset".
        EXPECT_TRUE(type->makeAsset) << name;
        EXPECT_TRUE(type->IsA(*registry.Find("Asset"))) << name;
    }
    // These three are registered so that other types can name them as a base, but they have no
    // function to add them, so content cannot put one on an object.
    for (const char* name : {"Renderer", "Graphic", "Collider"})
        EXPECT_FALSE(registry.Find(name)->addComponent) << name << " is a base only";
    // Enums are found by their C++ type rather than by a name, unlike the types above.
    EXPECT_NE(registry.FindEnum(typeid(engine::FogMode)), nullptr);
    EXPECT_NO_THROW(engine::TypeRegistry::Global().RequireBases());
}

TEST_F(EngineTypesContent, RenderingAndEffectsComeFromTheirFiles) {
    BuildScene();
    auto& camera = *world.FindObjectOfType<engine::Camera>();
    // Exact comparison works for these fields: 40 and 0.5 have exact float values, so reading them
    // from JSON loses nothing.
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(camera.nearClipPlane, 0.5f);
    EXPECT_EQ(camera.clearFlags, engine::CameraClearFlags::SolidColor);
    // The scene has one Camera, on the object tagged "MainCamera", and the lookup must return that
    // very component, hence the comparison of addresses.
    EXPECT_EQ(engine::Camera::Main(world), &camera);
    auto& light = *world.FindObjectOfType<engine::Light>();
    EXPECT_EQ(light.intensity, 1.5f);
    EXPECT_EQ(light.color, engine::Color(1, 0.9f, 0.8f, 1));

    // Two material slots, each the database's one shared material.
    auto& renderer = *world.FindObjectOfType<engine::MeshRenderer>();
    // An assertion rather than an expectation, since the lines below index both slots.
    ASSERT_EQ(renderer.sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer.sharedMaterials[0], database->Get<engine::Material>("materials/Body.json").Shared());
    const engine::Material& body = *renderer.sharedMaterials[0];
    EXPECT_EQ(body.name, "Body");
    EXPECT_EQ(body.shader, "Standard");
    EXPECT_EQ(body.properties.GetFloat(Id("_Glossiness")), 0.5f);
    EXPECT_EQ(body.properties.GetColor(Id("_Color")), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(body.properties.GetVector(Id("_Tiling")), glm::vec4(2, 2, 0, 0));
    EXPECT_EQ(renderer.sharedMaterials[1]->shader, "Unlit");
    const engine::Mesh& mesh = *renderer.GetGameObject().GetComponent<engine::MeshFilter>()->mesh;
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[0].primitive, engine::PrimitiveType::Cylinder);
    EXPECT_EQ(mesh.parts[1].eulerAngles, glm::vec3(0, 0, 45));
    EXPECT_EQ(mesh.parts[1].color, engine::Color(1, 1, 0, 1));
    // The first part names no slot and the second names slot 1, which makes two slots. That
    // matches the two materials on the renderer.
    EXPECT_EQ(mesh.MaterialSlotCount(), 2);

    auto& sparks = *world.FindObjectOfType<engine::ParticleSystem>();
    EXPECT_EQ(sparks.main.duration, 2);
    EXPECT_FALSE(sparks.main.loop);
    EXPECT_EQ(sparks.main.startColor, engine::Color(1, 1, 0, 1));
    EXPECT_EQ(sparks.emissionRate, 30);
    auto& particles = *world.FindObjectOfType<engine::ParticleSystemRenderer>();
    EXPECT_EQ(particles.renderMode, engine::ParticleRenderMode::Mesh);
    // Checked before use, because the mesh is an optional reference to another file,
    // "meshes/Ball.json", and the next lines read through it.
    ASSERT_TRUE(particles.mesh);
    ASSERT_EQ(particles.mesh->parts.size(), 1u) << "a primitive mesh is its one part";
    EXPECT_EQ(particles.mesh->parts[0].primitive, engine::PrimitiveType::Sphere);
    auto& rotator = Find<engine::Rotator>("Windmill");
    EXPECT_EQ(rotator.space, engine::Space::World);
    EXPECT_EQ(rotator.rotationRate, glm::vec3(0, 0, 180));

    auto texture = database->Get<engine::Texture>("textures/Grass.json");
    EXPECT_EQ(texture->path, "textures/grass.png");
    auto sky = database->Get<engine::Cubemap>("textures/Sky.json");
    EXPECT_EQ(sky->name, "Sky");
    ASSERT_NE(sky->image, nullptr);
    EXPECT_EQ(sky->FaceSize(), 4);
    // Six faces of 4 pixels side by side make a row of 24. With 4 rows and 4 bytes per pixel that
    // is 24 * 4 * 4 = 384 bytes.
    EXPECT_EQ(sky->image->Pixels().size(), 24u * 4 * 4);
    // The image was filled with 90, 140, 220, 255, so the byte at index 2 is the blue value of the
    // first pixel.
    EXPECT_EQ(sky->image->Pixels()[2], 220) << "the faces' pixels load with the content";
    auto floor = database->Get<engine::NavMeshData>("navigation/Floor.json");
    // The walkable area is a flat 20 by 20 square around the origin at height 0. The point lies 5
    // above it and inside its edges, so the nearest spot is 5 away, within the search distance of
    // 10.
    EXPECT_TRUE(floor->SamplePosition({3, 5, 3}, 10).hit);
    EXPECT_EQ(floor->walkableAreas.at(0).area, 2);
}

TEST_F(EngineTypesContent, PhysicsCamerasAndUiComeFromTheirFiles) {
    BuildScene();
    auto& box = Find<engine::BoxCollider>("Windmill");
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Size(), glm::vec3(1, 3, 1));
    EXPECT_EQ(box.Center(), glm::vec3(0, 1.5f, 0));
    // The scene file does not link the two: the collider finds the Rigidbody that sits on the same
    // object.
    EXPECT_EQ(box.AttachedRigidbody(), &Find<engine::Rigidbody>("Windmill"));
    EXPECT_EQ(Find<engine::SphereCollider>("Windmill/Ball").Radius(), 2);

    auto& vcam = *world.FindObjectOfType<engine::VirtualCamera>();
    EXPECT_EQ(vcam.priority, 20);
    // Reaches the transform through a component known to be on the object. The address must be
    // that of the live object in the world, which shows that the path "Windmill:Transform" was
    // resolved when the scene was built.
    EXPECT_EQ(vcam.follow.Get(), &Find<engine::Rotator>("Windmill").GetTransform());
    EXPECT_EQ(vcam.lookAt.Get(), &Find<engine::MeshRenderer>("Windmill/Body").GetTransform());
    EXPECT_EQ(vcam.transposer.binding, engine::TransposerBinding::LockToTarget);
    EXPECT_EQ(vcam.transposer.followOffset, glm::vec3(0, 2, -6));
    EXPECT_EQ(vcam.transposer.zDamping, 2);
    EXPECT_EQ(vcam.lens.fieldOfView, 35);
    // The noise is a separate PerlinNoise component on the same object, and the camera finds it
    // there. The assertion protects the two reads below.
    ASSERT_NE(vcam.Noise(), nullptr);
    EXPECT_EQ(vcam.Noise()->seed, 7u);
    EXPECT_EQ(vcam.Noise()->profile.positionAmplitude, glm::vec3(1));

    auto& canvas = *world.FindObjectOfType<engine::Canvas>();
    EXPECT_EQ(canvas.matchWidthOrHeight, 1);
    // "Canvas/Hud" carries a RectTransform and a Panel, so the same path serves for both and the
    // type asked for picks the component.
    auto& hud = Find<engine::RectTransform>("Canvas/Hud");
    EXPECT_EQ(hud.anchorMax, glm::vec2(1, 1));
    EXPECT_FALSE(Find<engine::Panel>("Canvas/Hud").raycastTarget);
    EXPECT_EQ(Find<engine::Image>("Canvas/Hud/Stop").sprite, "ButtonBase");
    EXPECT_EQ(Find<engine::RectTransform>("Canvas/Hud/Stop").sizeDelta, glm::vec2(300, 120));
    auto& label = *world.FindObjectOfType<engine::TextLabel>();
    EXPECT_EQ(label.text, "Level 1");
    EXPECT_EQ(label.alignment, engine::TextAlignment::TopLeft);
    EXPECT_EQ(label.size, 48);
}

TEST_F(EngineTypesContent, TheButtonsCallbackListsCallTheAuthoredMethods) {
    BuildScene();
    auto& button = *world.FindObjectOfType<engine::Button>();
    EXPECT_EQ(button.pressedColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
    auto& rotator = Find<engine::Rotator>("Windmill");
    auto& sparks = *world.FindObjectOfType<engine::ParticleSystem>();
    // Stopped first, so that playing afterwards can only be the work of the button's list.
    sparks.Stop();
    // The lists are invoked directly. This tests what the file wired up, not how a touch reaches
    // the button.
    button.onPress.Invoke();
    EXPECT_TRUE(sparks.IsPlaying());
    // The rotator must be on beforehand, otherwise the check after the click would pass without
    // SwitchOff having run.
    ASSERT_TRUE(rotator.isOn);
    button.onClick.Invoke();
    EXPECT_FALSE(rotator.isOn);
    // The scene writes "onRelease" as an empty list, which is accepted and stays empty.
    EXPECT_TRUE(button.onRelease.Entries().empty());
}

TEST_F(EngineTypesContent, TheAnimatorPlaysTheControllersClipOnItsTrigger) {
    BuildScene();
    auto& animator = Find<engine::Animator>("Windmill");
    // The controller comes from its own file, and the next lines read its states and transitions.
    ASSERT_TRUE(animator.controller);
    EXPECT_EQ(animator.controller->states.size(), 2u);
    EXPECT_TRUE(animator.controller->transitions[0].from.empty()) << "no \"from\": any state";
    auto& rotator = Find<engine::Rotator>("Windmill");
    auto& body = Find<engine::MeshRenderer>("Windmill/Body");
    // Held as a reference before the clip runs, because the clip makes this object inactive and
    // the test still has to look at it then.
    engine::Transform& flag = *animator.GetTransform().Find("Flag");

    // With no trigger set, the animator rests in "Idle", the state listed first in the controller.
    world.Tick(0.1f);
    EXPECT_TRUE(animator.IsInState(engine::Animator::StringToHash("Idle")));
    // The trigger satisfies the transition to "Pop". The two ticks after it add up to 0.5 s, half
    // of the clip's length of 1. The values below hold only if the tick that takes the transition
    // also advances the clip by its full 0.25 s.
    animator.SetTrigger(engine::Animator::StringToHash("Pop"));
    world.Tick(0.25f);
    world.Tick(0.25f);
    EXPECT_TRUE(animator.IsInState(engine::Animator::StringToHash("Pop")));
    // The scale goes from 1 at time 0 to 2 at time 1, so halfway it is 1.5. The tolerance allows
    // for rounding in the interpolation.
    EXPECT_NEAR(body.GetTransform().LocalScale().x, 1.5f, 1e-4f);
    // The Ring material itself has "_Fill" at 0, so 0.5 can only come from the clip's curve from 0
    // to 1.
    EXPECT_NEAR(body.Resolve(1).GetFloat(Id("_Fill")), 0.5f, 1e-4f) << "the clip keys slot 1's property block";
    // The curve for "Flag" has one key, 0 at time 0, so the object is inactive from the start of
    // the clip.
    EXPECT_FALSE(flag.GetGameObject().ActiveSelf());
    EXPECT_FALSE(rotator.isOn) << "the clip's event at 0.5 s calls SwitchOff on the animator's object";
}

TEST_F(EngineTypesContent, EachCopyOfATemplateRefersToItsOwnObjects) {
    // References inside a template start at the template's root name, "Turbine/Hub". Both copies
    // have a root and children of the same names, so a lookup by name in the world could not tell
    // them apart. The references have to be resolved within the copy being made.
    content.Write("templates/Turbine.json", R"({"$type": "Template", "root": {
      "name": "Turbine", "components": [{"$type": "Animator",
        "controller": "animation/Windmill.json"}, {"$type": "Rotator"}],
      "children": [
        {"name": "Body", "components": [{"$type": "MeshRenderer",
          "sharedMaterials": ["materials/Body.json", "materials/Ring.json"]}]},
        {"name": "Flag"},
        {"name": "Hub", "components": [{"$type": "Rotator"}, {"$type": "SphereCollider"}]},
        {"name": "Cam", "components": [{"$type": "VirtualCamera", "follow": "Turbine/Hub:Transform",
          "lookAt": "Turbine/Hub"}]},
        {"name": "Button", "components": [
          {"$type": "RectTransform"}, {"$type": "Image"},
          {"$type": "Button", "targetGraphic": "Turbine/Button:Image",
           "onClick": [{"target": "Turbine/Hub:Rotator", "method": "SwitchOff"}]}]}]}})");
    engine::AssetDatabase loaded = content.Load();
    auto turbine = loaded.Get<engine::Template>("templates/Turbine.json");
    engine::GameObject& first = turbine->Instantiate(world);
    engine::GameObject& second = turbine->Instantiate(world);

    // The same checks run on both copies. A reference that leaked from one to the other would fail
    // on at least one of them, since the addresses of the two hubs differ.
    for (engine::GameObject* copy : {&first, &second}) {
        engine::Transform& hub = *copy->GetTransform().Find("Hub");
        auto& vcam = *copy->GetTransform().Find("Cam")->GetGameObject().GetComponent<engine::VirtualCamera>();
        EXPECT_EQ(vcam.follow.Get(), &hub);
        // "lookAt" is written without a component type, and it still leads to the hub's transform,
        // like "follow" with ":Transform".
        EXPECT_EQ(vcam.lookAt.Get(), &hub);
        engine::GameObject& buttonObject = copy->GetTransform().Find("Button")->GetGameObject();
        auto& button = *buttonObject.GetComponent<engine::Button>();
        EXPECT_EQ(button.targetGraphic.Get(), buttonObject.GetComponent<engine::Image>());
        ASSERT_EQ(button.onClick.Entries().size(), 1u);
        // The root has a Rotator as well, so this also shows that the path in the target, and not
        // just the component type, decides which one is called.
        EXPECT_EQ(button.onClick.Entries()[0].target.Get(), hub.GetGameObject().GetComponent<engine::Rotator>());
        // Assets are the exception to a copy having its own: both animators point at the one
        // controller in the database.
        EXPECT_EQ(copy->GetComponent<engine::Animator>()->controller.get(),
                  &*loaded.Get<engine::AnimatorController>("animation/Windmill.json"));
    }
    // Clicking the first copy's button must switch off the first hub and leave the second turning,
    // the visible result of the separate references checked above.
    first.GetTransform().Find("Button")->GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(first.GetTransform().Find("Hub")->GetGameObject().GetComponent<engine::Rotator>()->isOn);
    EXPECT_TRUE(second.GetTransform().Find("Hub")->GetGameObject().GetComponent<engine::Rotator>()->isOn);
}

TEST_F(EngineTypesContent, MistakesInEngineTypesAreReportedWithFileAndPointer) {
    // Several files are wrong at once, some in more than one place, so the test also shows that
    // checking goes on after a mistake instead of stopping at the first.
    content
        .Write("materials/Bad.json",
               R"({"$type": "Material", "floats": {"_Fill": "half"}, "colors": {"_Color": [1, 0, 0]}, "vectors": 3})")
        .Write("meshes/Empty.json", R"({"$type": "Mesh", "parts": [{"primitive": "Pyramid"}]})")
        .Write("meshes/None.json", R"({"$type": "Mesh"})")
        .Write("animation/Broken.json", R"({"$type": "AnimatorController",
            "parameters": [{"name": "Pop", "type": "Trigger"}],
            "states": [{"name": "Idle", "clip": "materials/Body.json"}],
            "transitions": [{"to": "Nowhere", "conditions": [{"parameter": "Pop"}]}]})")
        .Write("templates/Ui.json", R"({"$type": "Template", "root": {"name": "Ui", "components": [
            {"$type": "Camera", "clearFlags": "Sky"},
            {"$type": "Button", "onClick": [{"target": "Ui", "method": "Explode"}]},
            {"$type": "VirtualCamera", "transposer": {"xDamping": "fast"}}]}})")
        .Write("templates/Slots.json", R"({"$type": "Template", "root": {"name": "Slots", "components": [
            {"$type": "MeshRenderer", "sharedMaterials": ["materials/Body.json", null]}]}})")
        // A margin past the centre frames to one side; two that leave no band between them do not.
        .Write("templates/Framing.json", R"({"$type": "Template", "root": {"name": "Framing", "components": [
            {"$type": "ScreenFraming", "shapes": [{"aspect": 1, "margins": [1.3, 0.05, 0.1, 0.1]},
                                                  {"aspect": 2, "margins": [0.1, 0.1, 1.2, 0.8]}]}]}})");
    std::vector<std::string> lines;
    // An issue's text begins with the file, a colon, the pointer to the place in the JSON and
    // another colon. The expected strings below are built in that form.
    for (const engine::ContentIssue& issue : content.Check()) lines.push_back(issue.ToString());
    // Compares only the beginning of a line, so the wording of a message may change without
    // breaking this test, while its file and pointer may not.
    auto reported = [&](const std::string& start) {
        for (const std::string& line : lines)
            if (line.starts_with(start)) return true;
        return false;
    };
    // "meshes/None.json:" has no pointer because the mistake is that the whole file gives neither
    // a primitive nor parts. In the others, numbers in the pointer are positions counted from 0:
    // "sharedMaterials/1" is the null after the one good material.
    for (const char* start :
         {"materials/Bad.json:/floats/_Fill:", "materials/Bad.json:/colors/_Color:", "materials/Bad.json:/vectors:",
          "meshes/Empty.json:/parts/0/primitive:", "meshes/None.json:", "animation/Broken.json:/states/0/clip:",
          "templates/Ui.json:/root/components/0/clearFlags:", "templates/Ui.json:/root/components/1/onClick/0/method:",
          "templates/Ui.json:/root/components/2/transposer/xDamping:",
          "templates/Slots.json:/root/components/0/sharedMaterials/1:",
          "templates/Framing.json:/root/components/0/shapes/1/margins:"})
        EXPECT_TRUE(reported(start)) << start << " in\n" << testing::PrintToString(lines);
    // The first shape has a margin of 1.3, but with 0.05 opposite it the pair adds up to 1.35 and
    // is accepted. In the second shape 1.2 and 0.8 add up to 2, which leaves nothing between them.
    EXPECT_FALSE(reported("templates/Framing.json:/root/components/0/shapes/0/"));
}

TEST_F(EngineTypesContent, AControllersOwnRulesAreReportedAgainstItsFile) {
    // The fields are of the right kind here, and the clip is left out, so what remains is a rule
    // between parts of the controller: a transition must lead to a state it lists.
    content.Write("animation/Loose.json", R"({"$type": "AnimatorController",
        "parameters": [{"name": "Pop", "type": "Trigger"}], "states": [{"name": "Idle"}],
        "transitions": [{"to": "Nowhere", "conditions": [{"parameter": "Pop"}]}]})");
    std::vector<engine::ContentIssue> issues = content.Check();
    // Exactly one issue means that the condition without a "mode" is accepted, and that the
    // fixture's own assets raise nothing.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].file, "animation/Loose.json");
    // The message has to name the missing state, so that an author can find the transition; the
    // rest of its wording is left open.
    EXPECT_NE(issues[0].message.find("Nowhere"), std::string::npos) << issues[0].message;
}

// What the animator refuses when a state's clip starts, refused by validation against the
// objects of the animator's own file.
TEST_F(EngineTypesContent, AnAnimatorsClipsMustFindWhatTheyAnimateInItsFile) {
    // The Pop clip animates Body (scale, slot 1's "_Fill") and Flag, and calls SwitchOff.
    const std::string body = R"({"name": "Body", "components": [{"$type": "MeshRenderer",
        "sharedMaterials": ["materials/Body.json", "materials/Ring.json"]}]})";
    // Each case is a template with pieces of JSON inserted. The slot case counts from 0: one
    // material gives slot 0 alone, and the clip keys slot 1.
    struct Case {
        const char* name;
        std::string children;
        // Begins with a comma when it is not empty, because it is inserted straight after the
        // Animator in the list of components.
        std::string rootComponents;
        std::string message;  // empty: no issue
    } cases[] = {
        {"everything there", body + R"(, {"name": "Flag"})", R"(, {"$type": "Rotator"})", ""},
        {"an object missing", body, R"(, {"$type": "Rotator"})", "animates 'Flag', which is not there below 'Turbine'"},
        {"a renderer missing", R"({"name": "Body"}, {"name": "Flag"})", R"(, {"$type": "Rotator"})",
         "keys material property '_Fill', but 'Body' has no renderer"},
        {"a material slot missing",
         R"({"name": "Body", "components": [{"$type": "MeshRenderer", "sharedMaterials": ["materials/Body.json"]}]},
            {"name": "Flag"})",
         R"(, {"$type": "Rotator"})",
         "keys material property '_Fill' of slot 1, but the renderer of 'Body' has 1 material slots"},
        {"an event nobody answers", body + R"(, {"name": "Flag"})", "",
         "calls 'SwitchOff', which no component of 'Turbine' has"},
    };
    for (const Case& c : cases) {
        // Written to the same path in each round, so it replaces the previous case's template and
        // Check sees one Turbine at a time.
        content.Write("templates/Turbine.json", R"({"$type": "Template", "root": {"name": "Turbine", "components": [
            {"$type": "Animator", "controller": "animation/Windmill.json"})" +
                                                    c.rootComponents + R"(],
            "children": [)" + c.children + "]}}");
        std::vector<std::string> lines;
        for (const engine::ContentIssue& issue : content.Check()) lines.push_back(issue.ToString());
        if (c.message.empty()) {
            EXPECT_TRUE(lines.empty()) << c.name << ": " << testing::PrintToString(lines);
            // The complete template ends here: the checks below expect an issue.
            continue;
        }
        // One fault must give one issue. A Body without a renderer, for instance, is not reported
        // a second time for its missing slot.
        ASSERT_EQ(lines.size(), 1u) << c.name << ": " << testing::PrintToString(lines);
        // The issue is placed at the animator's "controller" field in the template, not in the
        // clip's file, since the same clip may suit another object. The text names the clip and
        // the state so that the author can follow the chain.
        EXPECT_EQ(lines[0],
                  "templates/Turbine.json:/root/components/0/controller: clip 'animation/Pop.json' of state 'Pop' " +
                      c.message)
            << c.name;
    }
}

TEST_F(EngineTypesContent, ASceneRefusesUiOutsideEveryCanvasATemplateLeavesItToItsParent) {
    // "Deeper" has its Canvas two levels up, so the search has to pass through "Inside" to find
    // it. "Stray" has a parent too, but no Canvas above it.
    content.Write("scenes/Loose.json", R"({"$type": "Scene", "objects": [
        {"name": "Canvas", "components": [{"$type": "Canvas"}], "children": [
          {"name": "Inside", "components": [{"$type": "RectTransform"}, {"$type": "Image"}], "children": [
            {"name": "Deeper", "components": [{"$type": "RectTransform"}]}]}]},
        {"name": "Holder", "children": [
          {"name": "Stray", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]}]}]})");
    // The root of a template has no parent in its own file, so a missing Canvas cannot be judged
    // there, and no issue is expected.
    content.Write("templates/Badge.json", R"({"$type": "Template", "root": {"name": "Badge", "components": [
        {"$type": "RectTransform"}, {"$type": "Image"}]}})");
    std::vector<std::string> lines;
    for (const engine::ContentIssue& issue : content.Check()) lines.push_back(issue.ToString());
    // Comparing the whole list shows that "Stray" is reported once although it has two UI
    // components, and that nothing else is. The two literals join into one string; a second
    // element would need a comma, which the macro would read as another argument.
    EXPECT_EQ(lines, std::vector<std::string>{
                         "scenes/Loose.json:/objects/1/children/0/components/0: UI element 'Stray' is not "
                         "under a Canvas: it would never be drawn or touched"});
}

TEST_F(EngineTypesContent, WhatCodeSetsOrPlaysOnAnAnimatorMustBeInItsController) {
    // Creating the builder registers the type under this name, the one the template below writes
    // in "$type". It has to happen before the first Check, or the name would be unknown.
    engine::TypeBuilder<AnimatorDriver>("TestAnimatorDriver");
    // The first controller has both things the driver needs. The other two differ from it in one
    // point each, the parameter's type or the state's name, so that a case can have only one
    // cause.
    content
        .Write("animation/Plain.json",
               R"({"$type": "AnimatorController", "parameters": [{"name": "Pop", "type": "Trigger"}],
            "states": [{"name": "Idle"}]})")
        .Write("animation/PopAsBool.json",
               R"({"$type": "AnimatorController", "parameters": [{"name": "Pop", "type": "Bool"}],
            "states": [{"name": "Idle"}]})")
        .Write("animation/NoIdle.json",
               R"({"$type": "AnimatorController", "parameters": [{"name": "Pop", "type": "Trigger"}],
            "states": [{"name": "Busy"}]})");
    struct Case {
        const char* animator;  // the Animator component's fields
        // The text after the file and pointer, which are the same in all cases. An empty list
        // means no issue is expected.
        std::vector<std::string> messages;
    } cases[] = {
        {R"("controller": "animation/Plain.json")", {}},
        {R"("controller": "animation/PopAsBool.json")",
         {"the animator's controller 'animation/PopAsBool.json' has 'Pop' as a bool; the code sets it as a trigger"}},
        {R"("controller": "animation/NoIdle.json")",
         {"the animator's controller 'animation/NoIdle.json' has no state 'Idle', which the code plays"}},
        {"", {}},  // without a controller the animator keeps what is set
    };
    for (const Case& c : cases) {
        // The comma is added only when there are fields to follow; with the empty case it would
        // leave a trailing comma and the file would not be valid JSON. The std::string around the
        // first literal is needed because two plain character pointers cannot be added.
        content.Write(
            "templates/Driven.json", std::string(R"({"$type": "Template", "root": {"name": "Driven", "components": [
            {"$type": "Animator")") + (*c.animator ? ", " : "") +
                                         c.animator + R"(},
            {"$type": "TestAnimatorDriver", "animator": "Driven:Animator"}]}})");
        std::vector<std::string> lines, expected;
        for (const engine::ContentIssue& issue : content.Check()) lines.push_back(issue.ToString());
        // The driver is the second component, hence "components/1". The issue is placed at the
        // driver's reference, not at the animator, because it is the driver's code that makes the
        // demand.
        for (const std::string& message : c.messages)
            expected.push_back("templates/Driven.json:/root/components/1/animator: " + message);
        // Whole lists are compared, so an additional issue fails the case as much as a missing
        // one.
        EXPECT_EQ(lines, expected) << c.animator;
    }
}

TEST_F(EngineTypesContent, ACubemapIsAPngOfSixSquareFacesSideBySide) {
    // Three ways for the image to be wrong: a real PNG of the wrong shape, a file that is no PNG,
    // and a path with no file behind it.
    content.Write("textures/Wide.json", R"({"$type": "Cubemap", "name": "Wide", "path": "textures/wide.png"})")
        .Write("textures/wide.png", testing_support::PngBytes(8, 4, [](int, int) { return glm::u8vec4(255); }))
        .Write("textures/Broken.json", R"({"$type": "Cubemap", "name": "Broken", "path": "textures/broken.png"})")
        .Write("textures/broken.png", "not an image")
        .Write("textures/Gone.json", R"({"$type": "Cubemap", "name": "Gone", "path": "textures/gone.png"})");
    std::vector<std::string> lines;
    for (const engine::ContentIssue& issue : content.Check()) lines.push_back(issue.ToString());
    // Looks for the place and a part of the message in the same line, so that a match cannot be
    // put together from two different issues.
    auto reported = [&](const std::string& start, const std::string& part) {
        for (const std::string& line : lines)
            if (line.starts_with(start) && line.find(part) != std::string::npos) return true;
        return false;
    };
    // For a height of 4 the six faces need 6 * 4 = 24 pixels of width, and the image has 8. The
    // message gives the required and the actual size.
    EXPECT_TRUE(reported("textures/Wide.json:/path:", "24 pixels wide for 4 high; 'textures/wide.png' is 8x4"))
        << testing::PrintToString(lines);
    // Unreadable bytes are reported against the image file itself, while the other two issues are
    // placed at the "path" field of the JSON that names the image.
    EXPECT_TRUE(reported("textures/broken.png:", "not a PNG image")) << testing::PrintToString(lines);
    EXPECT_TRUE(reported("textures/Gone.json:/path:", "textures/gone.png")) << testing::PrintToString(lines);
}
