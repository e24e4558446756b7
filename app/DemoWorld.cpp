/*
 * Fills an engine World with a small sample scene built from GameObjects and components. Build
 * calls the Make functions in turn, and each of them can also be called alone with its own
 * position and values. The composite meshes and some materials are function-local statics, made on
 * first use and shared by later objects. What differs between stations or charge rings goes into a
 * MaterialPropertyBlock on the renderer instead, and with `animate` set a Behaviour rewrites that
 * block on every Update.
 */
#include "app/DemoWorld.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/effects/Rotator.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/ChargeProperties.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"

namespace app::DemoWorld {

namespace {

// The rotation comes last here, unlike in the MeshPart it fills, so that unturned parts can leave
// it out. `slot` is the index into the material list given to Render: the rotor's sphere has slot
// 1, and its list is {white, hub}.
engine::MeshPart Part(engine::PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                      engine::Color colour = engine::Colors::White, int slot = 0, glm::vec3 euler = glm::vec3(0)) {
    return {type, position, euler, scale, colour, slot};
}

engine::MeshRef Composite(std::string name, std::vector<engine::MeshPart> parts) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::move(name);
    mesh->parts = std::move(parts);
    return mesh;
}

const engine::MeshRef& WindmillTowerMesh() {
    using P = engine::PrimitiveType;
    // The box on top is centred at 3.15, the height at which MakeWindmill mounts the rotor, so the
    // two numbers must change together.
    static const engine::MeshRef mesh =
        Composite("WindmillTower", {Part(P::Cylinder, {0, 0.1f, 0}, {1.1f, 0.2f, 1.1f}, {0.55f, 0.55f, 0.6f, 1}),
                                    Part(P::Cylinder, {0, 1.6f, 0}, {0.32f, 3.0f, 0.32f}),
                                    Part(P::Box, {0, 3.15f, -0.1f}, {0.45f, 0.4f, 0.9f}, {0.85f, 0.86f, 0.9f, 1})});
    return mesh;
}

const engine::MeshRef& RotorMesh() {
    using P = engine::PrimitiveType;
    std::vector<engine::MeshPart> parts{Part(P::Sphere, {0, 0, 0}, {0.3f, 0.3f, 0.3f}, {0.9f, 0.3f, 0.25f, 1}, 1)};
    for (int i = 0; i < 3; ++i) {
        float angle = 120.0f * i;
        float rad = glm::radians(angle);
        // The blade's centre lies 0.8 out, half its length of 1.6, so its inner end meets the hub.
        // Its direction is (sin, cos), which runs clockwise from up, while a positive turn about z
        // runs the other way; hence the minus. For 120 degrees the centre is about (0.69, -0.4),
        // and a turn of -120 points the blade along that same line.
        parts.push_back(Part(P::Box, {std::sin(rad) * 0.8f, std::cos(rad) * 0.8f, 0}, {0.2f, 1.6f, 0.05f},
                             engine::Colors::White, 0, {0, 0, -angle}));
    }
    // The static is initialised from the parts of the first call; later calls return that same
    // mesh.
    static const engine::MeshRef mesh = Composite("Rotor", parts);
    return mesh;
}

const engine::MeshRef& StationMesh() {
    using P = engine::PrimitiveType;
    // The body uses slot 0 and the roof slot 1. The fill value is written for slot 0 alone, so a
    // change to these slots also concerns MakeStation and StationFillDemo.
    static const engine::MeshRef mesh =
        Composite("Station", {Part(P::Box, {0, 1.1f, 0}, {1.4f, 2.2f, 1.0f}),
                              Part(P::Box, {0, 2.3f, 0}, {1.6f, 0.2f, 1.2f}, engine::Colors::White, 1)});
    return mesh;
}

const engine::MeshRef& CarMesh() {
    using P = engine::PrimitiveType;
    engine::Color tyre{0.12f, 0.12f, 0.14f, 1};
    std::vector<engine::MeshPart> parts{
        Part(P::Box, {0, 0.45f, 0}, {1.0f, 0.45f, 2.0f}),
        Part(P::Box, {0, 0.85f, -0.1f}, {0.9f, 0.4f, 1.1f}, {0.75f, 0.85f, 0.95f, 1}, 1)};
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.65f, 0.65f})
            parts.push_back(Part(P::Cylinder, {x, 0.25f, z}, {0.5f, 0.2f, 0.5f}, tyre, 1, {0, 0, 90}));
    static const engine::MeshRef mesh = Composite("Car", parts);
    return mesh;
}

// The materials go in slot order and must cover the slots that the mesh's parts name.
engine::MeshRenderer& Render(engine::GameObject& object, const engine::MeshRef& mesh,
                             std::vector<engine::MaterialRef> materials) {
    object.AddComponent<engine::MeshFilter>().mesh = mesh;
    auto* renderer = &object.AddComponent<engine::MeshRenderer>();
    renderer->sharedMaterials.assign(materials.begin(), materials.end());
    return *renderer;
}

// Moves the station's fill up and down and writes its percentage on its label.
class StationFillDemo final : public engine::Behaviour {
public:
    // MakeStation sets this after adding the component, and Update tests it before use.
    engine::Ref<engine::TextLabel> label;
    void Update() override {
        float t = GetWorld().GetTime().TimeNow();
        // The fraction swings between 0 and 1, starts from 0.5 at time 0 and takes about 9 seconds
        // (2 pi / 0.7) for a full cycle.
        float fraction = 0.5f + 0.5f * std::sin(t * 0.7f);
        engine::MaterialPropertyBlock block;
        auto* renderer = GetGameObject().GetComponent<engine::MeshRenderer>();
        // Reading the current block first keeps any other values set on slot 0 when the block is
        // written back. The renderer pointer is not tested: the component belongs on an object
        // that already has a MeshRenderer.
        renderer->GetPropertyBlock(block, 0);
        block.SetFloat(engine::ChargeProperties::kStationFill, fraction * engine::ChargeProperties::kStationFull);
        renderer->SetPropertyBlock(block, 0);
        if (label) label->SetText(fmt::format("{:.0f}%", fraction * 100));
    }
};

// Charges the car's ring over a few seconds, again and again.
class ChargeRingDemo final : public engine::Behaviour {
public:
    void Update() override {
        float t = GetWorld().GetTime().TimeNow();
        engine::MaterialPropertyBlock block;
        auto* renderer = GetGameObject().GetComponent<engine::ParticleSystemRenderer>();
        renderer->GetPropertyBlock(block);
        // A cycle lasts 4 seconds: at 6 seconds t / 4 is 1.5, which leaves 0.5, a half-full ring.
        // At each multiple of 4 it drops back to 0.
        block.SetFloat(engine::ChargeProperties::kRingFill, std::fmod(t / 4.0f, 1.0f));
        renderer->SetPropertyBlock(block);
    }
};

engine::RectTransform& Rect(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                            glm::vec2 position, glm::vec2 size) {
    auto* rect = &object.AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

engine::TextLabel& Label(engine::World& world, engine::Transform& parent, std::string name, std::string text,
                         float size, engine::TextAlignment alignment) {
    auto& object = world.CreateGameObject(std::move(name), &parent);
    // The anchors span the whole parent, so the size is a difference from the parent's: the label
    // is 24 units narrower, 12 on each side, and just as high.
    Rect(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
    auto* label = &object.AddComponent<engine::TextLabel>();
    label->text = std::move(text);
    label->size = size;
    label->alignment = alignment;
    return *label;
}

}  // namespace

// Each call makes a separate material, so callers that want to share one keep the result, as
// MakeWindmill does in its statics.
engine::MaterialRef MakeMaterial(std::string name, engine::Color colour) {
    auto material = std::make_shared<engine::Material>();
    material->name = std::move(name);
    material->properties.SetColor("_Color", colour);
    return material;
}

engine::GameObject& MakeCamera(engine::World& world, glm::vec3 eye, glm::vec3 target) {
    auto& object = world.CreateGameObject("Main Camera");
    object.SetTag(engine::Camera::MainCameraTag);
    object.GetTransform().SetPosition(eye);
    // `eye` and `target` must differ, since normalising a zero vector gives no direction. A view
    // straight up or down would also fail, being parallel to the up vector.
    object.GetTransform().SetLocalRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    auto* camera = &object.AddComponent<engine::Camera>();
    camera->fieldOfView = 45;
    // The fog set in MakeLighting is complete at 60, so objects have faded out well before this
    // plane cuts them off.
    camera->farClipPlane = 200;
    return object;
}

void MakeLighting(engine::World& world) {
    auto& sun = world.CreateGameObject("Sun");
    sun.GetTransform().SetLocalEulerAngles({50, -40, 0});
    auto* light = &sun.AddComponent<engine::Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1};
    light->intensity = 1.0f;

    auto& settings = world.Get<engine::RenderSettings>();
    // The settings refer to the light component itself, so the sun has to exist before this point.
    settings.sun = light;
    settings.ambientMode = engine::AmbientMode::Trilight;
    settings.ambientSkyColor = {0.55f, 0.62f, 0.75f, 1};
    settings.ambientEquatorColor = {0.42f, 0.45f, 0.48f, 1};
    settings.ambientGroundColor = {0.28f, 0.26f, 0.22f, 1};
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    // The same colour is used for the sky's horizon and bottom below. Keep the three equal, or the
    // fogged ground will stand out against the sky.
    settings.fogColor = {0.78f, 0.86f, 0.93f, 1};
    settings.fogStartDistance = 18;
    settings.fogEndDistance = 60;
    auto sky = std::make_shared<engine::Material>();
    sky->name = "Sky";
    sky->shader = "Skybox";
    sky->properties.SetColor("_TopColor", {0.30f, 0.52f, 0.85f, 1});
    sky->properties.SetColor("_HorizonColor", {0.78f, 0.86f, 0.93f, 1});
    sky->properties.SetColor("_BottomColor", {0.78f, 0.86f, 0.93f, 1});
    settings.skybox = sky;
}

engine::GameObject& MakeGround(engine::World& world, float size) {
    auto& ground = world.CreateGameObject("Ground");
    ground.GetTransform().SetLocalScale({size, 1, size});
    Render(ground, engine::Mesh::Primitive(engine::PrimitiveType::Plane),
           {MakeMaterial("Grass", {0.42f, 0.68f, 0.36f, 1})});
    return ground;
}

engine::GameObject& MakeWindmill(engine::World& world, glm::vec3 position, float rotorSpeed) {
    static const engine::MaterialRef white = MakeMaterial("Windmill", {0.95f, 0.95f, 0.97f, 1});
    static const engine::MaterialRef hub = MakeMaterial("Hub", {1, 1, 1, 1});
    auto& windmill = world.CreateGameObject("Windmill");
    windmill.GetTransform().SetPosition(position);
    Render(windmill, WindmillTowerMesh(), {white});
    auto& rotor = world.CreateGameObject("Rotor", &windmill.GetTransform());
    // The rotor is a child of the tower, so this place is relative to it and moves with it. The
    // box on the tower ends at z -0.55, and -0.6 puts the rotor just in front, on the side facing
    // the camera that Build sets up.
    rotor.GetTransform().SetLocalPosition({0, 3.15f, -0.6f});
    Render(rotor, RotorMesh(), {white, hub});
    auto* spin = &rotor.AddComponent<engine::Rotator>();
    spin->rotationRate = {0, 0, rotorSpeed};
    return windmill;
}

engine::GameObject& MakeStation(engine::World& world, glm::vec3 position, float threshold, bool animate) {
    // The lambda finishes the material while it can still be changed, and the static then keeps it
    // for all stations.
    static const engine::MaterialRef body = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "StationBody";
        m->shader = "StationFill";
        m->properties.SetColor("_Color", {0.35f, 0.38f, 0.45f, 1});
        m->properties.SetColor("_FillColor", {0.25f, 0.85f, 1.0f, 1});
        m->properties.SetFloat(engine::ChargeProperties::kStationFill, 0);
        return engine::MaterialRef(m);
    }();
    static const engine::MaterialRef roof = MakeMaterial("StationRoof", {0.95f, 0.75f, 0.2f, 1});
    auto& station = world.CreateGameObject("Station");
    station.GetTransform().SetPosition(position);
    auto& renderer = Render(station, StationMesh(), {body, roof});
    // The threshold goes into this renderer's block because the body material is shared: written
    // there, it would apply to every station. It is on the scale that ends at kStationFull, not a
    // fraction from 0 to 1.
    engine::MaterialPropertyBlock block;
    block.SetFloat(engine::ChargeProperties::kStationFill, threshold);
    renderer.SetPropertyBlock(block, 0);
    // With `animate` set, the first Update replaces `threshold`, which then matters only until
    // that moment.
    if (animate) {
        auto* fill = &station.AddComponent<StationFillDemo>();
        // The label is an object of its own at a world position, not a child of the station, so
        // moving the station later leaves it behind.
        fill->label =
            MakeWorldLabel(world, position + glm::vec3(0, 3.1f, 0), "", 0.6f).GetComponent<engine::TextLabel>();
    }
    return station;
}

engine::GameObject& MakeCar(engine::World& world, glm::vec3 position, engine::Color colour, float charge,
                            bool animate) {
    auto& car = world.CreateGameObject("Car");
    car.GetTransform().SetPosition(position);
    // The paint is made per car, so each car can have its own colour.
    Render(car, CarMesh(), {MakeMaterial("CarPaint", colour), MakeMaterial("CarTrim", {1, 1, 1, 1})});
    auto& ring = world.CreateGameObject("ChargeRing", &car.GetTransform());
    // The ring lies slightly above the car's base, which keeps it clear of the ground surface.
    ring.GetTransform().SetLocalPosition({0, 0.05f, 0});
    ring.GetTransform().SetLocalScale({3.0f, 1, 3.0f});
    auto* renderer = &ring.AddComponent<engine::ParticleSystemRenderer>();
    renderer->sharedMaterials = {MakeMaterial("ChargeRing", {0.3f, 1.0f, 0.45f, 1})};
    engine::MaterialPropertyBlock block;
    // `charge` is a fraction from 0 to 1. ChargeRingDemo overwrites it on its first Update, using
    // the same block without a slot.
    block.SetFloat(engine::ChargeProperties::kRingFill, charge);
    renderer->SetPropertyBlock(block);
    if (animate) ring.AddComponent<ChargeRingDemo>();
    return car;
}

// Unlike Label, this adds no RectTransform: the text stands in the scene at its Transform's
// position.
engine::GameObject& MakeWorldLabel(engine::World& world, glm::vec3 position, std::string text, float size) {
    auto& object = world.CreateGameObject("Label");
    object.GetTransform().SetPosition(position);
    auto* label = &object.AddComponent<engine::TextLabel>();
    label->text = std::move(text);
    label->size = size;
    label->color = {1, 1, 1, 1};
    return object;
}

engine::Canvas& MakeHud(engine::World& world) {
    auto& root = world.CreateGameObject("HUD");
    auto* canvas = &root.AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;

    auto& bar = world.CreateGameObject("TopBar", &root.GetTransform());
    // The anchors stretch the bar along the whole top edge, so the width of 0 means as wide as the
    // parent. The pivot at the top makes its 72 units hang down from that edge.
    Rect(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 72});
    auto* panel = &bar.AddComponent<engine::Panel>();
    panel->color = {0.08f, 0.12f, 0.2f, 0.85f};
    // The bar is left out of hit tests, so it does not take touches meant for what lies behind it.
    panel->raycastTarget = false;
    Label(world, bar.GetTransform(), "Level", "Level 1", 34, engine::TextAlignment::Left).color = {1, 1, 1, 1};
    auto& coins = Label(world, bar.GetTransform(), "Coins", "1,250 coins", 34, engine::TextAlignment::Right);
    coins.color = {1.0f, 0.85f, 0.3f, 1};

    auto& buttonObject = world.CreateGameObject("PulseButton", &root.GetTransform());
    // Anchor and pivot are both the bottom right corner, so the offset is a margin of 24. On the
    // 1280 by 720 reference the button covers x from 1036 to 1256 and y from 24 to 108.
    Rect(buttonObject, {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {220, 84});
    auto* image = &buttonObject.AddComponent<engine::Image>();
    image->color = {0.2f, 0.62f, 0.95f, 1};
    auto* button = &buttonObject.AddComponent<engine::Button>();
    engine::World* w = &world;
    // The handler holds a plain pointer, so the world must outlive it. Haptics is looked up on
    // each click, not when the HUD is built.
    button->onClick.Add([w] { w->Get<engine::Haptics>().Play(engine::HapticPreset::Success); });
    Label(world, buttonObject.GetTransform(), "Caption", "Pulse", 36, engine::TextAlignment::Center);
    return *canvas;
}

// The camera looks from z -15 towards positive z, so objects with a larger z stand farther away.
void Build(engine::World& world) {
    MakeCamera(world, {0, 9, -15}, {0, 1, 2});
    MakeLighting(world);
    MakeGround(world, 300);
    MakeWindmill(world, {-5, 0, 2}, 120);
    MakeWindmill(world, {-1.5f, 0, 5}, 90);
    MakeWindmill(world, {2.5f, 0, 9}, 150);
    MakeStation(world, {4.5f, 0, 1}, 11, true);
    MakeCar(world, {1.2f, 0, -3}, {0.9f, 0.25f, 0.25f, 1}, 0.6f, true);
    // This matches the first windmill's x and z. Its blades reach 3.15 + 1.6 = 4.75, so the label
    // at 5.2 is centred above them.
    MakeWorldLabel(world, {-5, 5.2f, 2}, "Windmill", 0.7f);
    MakeHud(world);
}

}  // namespace app::DemoWorld
