/*
 * Draws small worlds through the renderer and judges the pictures by their pixels, then checks the
 * static functions that turn world settings into light, fog and sky values. The picture tests run
 * once for each graphics API the suite is instantiated with: they build a world, often with
 * PlainStage, call the fixture's Render and read colours from the image. Screen coordinates run
 * the other way up from image rows, so lookups by screen position flip y. Tests that compare
 * pictures keep one world and change it between renders, so a difference can be traced to that
 * change.
 */
#include "platform/render/WorldRenderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <glm/gtc/quaternion.hpp>
#include <set>

#include "app/DemoWorld.h"
#include "app/PlayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/ChargeProperties.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "support/TempFolder.h"
#include "support/WorldRendererGl.h"

using namespace platform;

namespace {

using WorldRendererTest = testing_support::WorldRendererGlTest;

// A camera at z = -6 looking along +z at the origin, a black background, and light that
// leaves every surface its own colour (no sun, flat white ambient, no fog).
void PlainStage(engine::World& world) {
    auto& eye = world.CreateGameObject("Camera");
    eye.SetTag(engine::Camera::MainCameraTag);
    eye.GetTransform().SetPosition({0, 0, -6});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = engine::Colors::Black;
    camera.fieldOfView = 40;
    auto& settings = world.Get<engine::RenderSettings>();
    settings.ambientMode = engine::AmbientMode::Flat;
    settings.ambientLight = engine::Colors::White;
    settings.fog = false;
}

// The world owns the object and its renderer; the reference is returned so that a test can set a
// property block on it. There is one material, so slot 0 is the only slot to override.
engine::MeshRenderer& Box(engine::World& world, glm::vec3 position, glm::vec3 scale, engine::MaterialRef material,
                          engine::MeshRef mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box)) {
    auto& object = world.CreateGameObject("Box");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<engine::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.sharedMaterials = {std::move(material)};
    return renderer;
}

int CountPixels(const Image& image, const std::function<bool(glm::u8vec4)>& test) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += test(image.At(x, y)) ? 1 : 0;
    return count;
}

// The limits sit between the colours used here: the station's fill (0.2, 0.9, 1.0) is about 51,
// 230, 255 and passes, while its body (0.5, 0.2, 0.1) is about 128, 51, 26 and fails on each
// channel. The black background fails on green and blue.
bool Cyan(glm::u8vec4 p) { return p.x < 120 && p.y > 150 && p.z > 180; }

}  // namespace

TEST_P(WorldRendererTest, TheDemoWorldIsARealPictureWithReadableHudText) {
    engine::World world;
    app::DemoWorld::Build(world);
    glm::ivec2 size{640, 360};
    for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60);
    Image image = Render(world, size);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        EXPECT_EQ(image.rgba[i + 3], 255) << "every pixel is opaque";
        // Packs red, green and blue into one number so that the set counts distinct colours. Alpha
        // is left out, having just been checked.
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u) << "sky, ground, meshes and text, not one colour";

    // The level label sits on the top bar: inside its rectangle some pixels are text.
    auto* level = world.FindGameObject("Level");
    ASSERT_NE(level, nullptr);
    engine::Rect rect = level->GetComponent<engine::RectTransform>()->ScreenRect(glm::vec2(size));
    // The rectangle's centre lies between the texts, so this pixel gives the bar's own colour to
    // measure glyphs against.
    glm::u8vec4 bar = image.At(static_cast<int>(rect.Center().x),
                               size.y - 1 - static_cast<int>(rect.Center().y));  // between the texts
    int text = 0, inside = 0;
    // Stays a row or so inside the top and bottom edges, and scans only the left third, where the
    // label's text stands.
    for (int y = static_cast<int>(rect.min.y) + 1; y < static_cast<int>(rect.max.y) - 1; ++y)
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.min.x + rect.Size().x / 3); ++x) {
            glm::u8vec4 p = image.At(x, size.y - 1 - y);
            ++inside;
            // Distance in RGB, where black to white is about 441; 120 passes over slight shading
            // of the bar and still catches clear glyph pixels.
            text += glm::length(glm::vec3(p) - glm::vec3(bar)) > 120 ? 1 : 0;
        }
    // Text must cover more than a fiftieth of the scanned area, or the label is missing, and less
    // than half, or it is a solid block rather than letters.
    EXPECT_GT(text, inside / 50) << "the label's glyphs stand out from the bar";
    EXPECT_LT(text, inside / 2);

    // And it survives the trip through a PNG file.
    testing_support::TempFolder folder;
    auto path = folder.Path() / "world.png";
    WritePng(path, image);
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels gives the loaded pixels the same layout as image.rgba whatever the
    // file stores, so the two can be compared byte for byte. That also proves the rows come back
    // in the same order.
    stbi_uc* loaded = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(w, size.x);
    EXPECT_EQ(h, size.y);
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), loaded));
    stbi_image_free(loaded);
}

TEST_P(WorldRendererTest, TheStationFillRisesWithItsThresholdInStationUnits) {
    engine::World world;
    PlainStage(world);
    auto body = std::make_shared<engine::Material>();
    body->properties.SetColor("_Color", {0.5f, 0.2f, 0.1f, 1});
    body->properties.SetColor("_FillColor", {0.2f, 0.9f, 1.0f, 1});
    auto& station = Box(world, {0, 0, 0}, {1.5f, 3, 1.5f}, body);
    glm::ivec2 size{96, 96};

    auto cyanAt = [&](float threshold) {
        engine::MaterialPropertyBlock block;
        block.SetFloat("_VerticalFogThreshold", threshold);
        station.SetPropertyBlock(block, 0);
        return CountPixels(Render(world, size), Cyan);
    };
    // Counted before any threshold is set, while the body still shows its own red of about 128.
    // The fill's red is about 51, so a glowing pixel would not count.
    auto bodyPixels = CountPixels(Render(world, size), [](glm::u8vec4 p) { return p.x > 60; });
    // Each picture differs from the last only in the threshold, and the initialisers run from left
    // to right.
    int empty = cyanAt(0), half = cyanAt(engine::ChargeProperties::kStationFull / 2),
        full = cyanAt(engine::ChargeProperties::kStationFull);
    EXPECT_EQ(empty, 0) << "0 shows no glow";
    // The eye is at y = 0, level with the box's middle, so perspective does not tilt the half-way
    // line. An eighth of the full count is allowed either way.
    EXPECT_NEAR(half, full / 2.0, full / 8.0) << "11 fills half the body";
    EXPECT_GT(full, bodyPixels * 9 / 10) << "22 fills all of it";
}

// The values fit a straight line from the mesh's bottom at 0 to its top at 22: 11 is half of 22,
// and half way from -0.5 to 0.5 is 0.
TEST(WorldRendererFillHeight, MapsStationUnitsOntoTheMeshBounds) {
    EXPECT_FLOAT_EQ(WorldRenderer::FillHeight(0, -0.5f, 0.5f), -0.5f);
    EXPECT_FLOAT_EQ(WorldRenderer::FillHeight(11, -0.5f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(WorldRenderer::FillHeight(22, 0, 22), 22.0f) << "a 22-unit model reads its own units";
}

TEST_P(WorldRendererTest, APropertyBlockColourChangesOnlyItsRenderer) {
    engine::World world;
    PlainStage(world);
    auto shared = std::make_shared<engine::Material>();
    shared->properties.SetColor("_Color", {0.8f, 0.8f, 0.8f, 1});
    auto& left = Box(world, {-1.2f, 0, 0}, glm::vec3(1), shared);  // the camera's right is +x
    Box(world, {1.2f, 0, 0}, glm::vec3(1), shared);
    glm::ivec2 size{96, 64};
    Image before = Render(world, size);

    engine::MaterialPropertyBlock block;
    block.SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    left.SetPropertyBlock(block);
    Image after = Render(world, size);

    // The boxes span x from -1.7 to -0.7 and from 0.7 to 1.7, clear of the middle, so each half of
    // the picture shows only one of them. A change in the right half would mean the block leaked.
    int changedLeft = 0, changedRight = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (before.At(x, y) != after.At(x, y)) (x < size.x / 2 ? changedLeft : changedRight)++;
    EXPECT_GT(changedLeft, 100);
    EXPECT_EQ(changedRight, 0) << "the other renderer shares the material but not the block";
    // The block must override the material while drawing and never write into it, since both boxes
    // share it.
    EXPECT_EQ(shared->properties.GetColor(engine::Material::PropertyToID("_Color")),
              engine::Color(0.8f, 0.8f, 0.8f, 1));
}

// A mesh wholly nearer than where linear fog begins is drawn without the fog's cost; one
// that reaches past the start (here with its centre still short of it) is fogged where it does.
TEST_P(WorldRendererTest, OnlyMeshesReachingIntoTheFogAreFogged) {
    engine::World world;
    PlainStage(world);
    auto& settings = world.Get<engine::RenderSettings>();
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    settings.fogColor = {0, 0, 1, 1};
    settings.fogStartDistance = 14;
    settings.fogEndDistance = 18;
    auto red = app::DemoWorld::MakeMaterial("Red", {1, 0, 0, 1});
    // This box ends at z = 0.5, about 6.5 from the eye and well short of the fog's start at 14.
    Box(world, {-1.5f, 0, 0}, glm::vec3(1), red);
    // Measured from the eye at z = -6 it runs from 4 to 20 away, so a test of its centre alone
    // would wrongly leave it clear.
    Box(world, {2, 0, 6}, {2, 2, 16}, red);  // z from -2 to 14: its centre 12 from the eye
    glm::ivec2 size{128, 96};
    Image image = Render(world, size);
    const engine::Camera& camera = *engine::Camera::Main(world);
    // Finds the pixel that shows a world point; the point must face the camera with nothing in
    // front of it.
    auto at = [&](glm::vec3 point) {
        glm::vec3 screen = camera.WorldToScreenPoint(point);
        return image.At(static_cast<int>(screen.x), size.y - 1 - static_cast<int>(screen.y));
    };
    glm::u8vec4 near = at({-1.5f, 0, -0.5f});
    EXPECT_EQ(glm::ivec3(near), glm::ivec3(255, 0, 0)) << "clear air: the material's own red";
    // The long box's inner side 17.5 away: the linear law leaves about a tenth of its red.
    glm::u8vec4 far = at({1.0f, 0, 11.5f});
    // The straight distance is about 17.53, so (18 - 17.53) / 4 leaves about 0.118 of the red, or
    // 30 out of 255. The other 0.88 is fog, about 225 of blue, which the next check sees.
    EXPECT_NEAR(far.x, 255 * (18 - std::sqrt(1.0f + 17.5f * 17.5f)) / 4, 16);
    EXPECT_GT(far.z, 190) << "mostly the fog's blue";
}

TEST_P(WorldRendererTest, AMeshIsUploadedOnceHoweverManyDrawIt) {
    engine::World world;
    PlainStage(world);
    auto material = app::DemoWorld::MakeMaterial("Grey", {0.5f, 0.5f, 0.5f, 1});
    auto box = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    // All five boxes hold the same mesh reference, so they need one upload; the sphere below makes
    // the second.
    for (int i = 0; i < 5; ++i) Box(world, {i - 2.0f, 0, 0}, glm::vec3(0.5f), material, box);
    Box(world, {0, 1, 0}, glm::vec3(0.5f), material, engine::Mesh::Primitive(engine::PrimitiveType::Sphere));
    Render(world, {32, 32});
    // The second picture shows that the count does not grow from frame to frame.
    Render(world, {32, 32});
    EXPECT_EQ(renderer->CachedMeshCount(), 2u);
}

TEST_P(WorldRendererTest, AHapticPulseOnlyBrightensTheScreenEdgeFaintlyAndBriefly) {
    engine::World world;
    PlainStage(world);
    app::ConnectFrontEnd(world, *renderer);
    glm::ivec2 size{128, 128};
    world.Tick(0.1);
    // Reads the red of the middle pixel in the left-hand column, where the brightening is looked
    // for.
    auto edge = [](const Image& image) { return int(image.At(0, image.height / 2).x); };
    // Where a caption would stand: the top middle, well inside the edge.
    auto inside = [](const Image& image) { return image.At(image.width / 2, image.height - 10); };
    // Taken before the pulse as the level to measure from, so the checks do not depend on what the
    // edge looks like at rest.
    const Image quiet = Render(world, size);
    world.Get<engine::Haptics>().Play(engine::HapticPreset::Success);
    // No time passes between Play and this picture, so the cue is seen at its very start.
    const Image pulsed = Render(world, size);
    EXPECT_GT(edge(pulsed), edge(quiet) + 10) << "the pulse is seen";
    EXPECT_LT(edge(pulsed), edge(quiet) + 90) << "but faint";
    EXPECT_EQ(inside(pulsed), inside(quiet)) << "no words on the screen";
    // The extra 0.1 seconds carries the world past the cue's end, after which the edge must match
    // the quiet picture exactly, not just nearly.
    world.Tick(WorldRenderer::kHapticCueSeconds + 0.1);
    EXPECT_EQ(edge(Render(world, size)), edge(quiet));
}

TEST_P(WorldRendererTest, WorldLabelsAreDrawnAtTheirObjectUnlessBehindTheCamera) {
    engine::World world;
    PlainStage(world);
    auto& object = world.CreateGameObject("Label");
    auto& label = object.AddComponent<engine::TextLabel>();
    label.text = "88";
    label.size = 1.5f;
    glm::ivec2 size{96, 96};
    // The stage is black, so a pixel with red above half can only come from the label.
    auto lit = [](glm::u8vec4 p) { return p.x > 128; };
    EXPECT_GT(CountPixels(Render(world, size), lit), 20);
    // This is 4 units behind the eye at z = -6. A point there has a negative w, and dividing by it
    // would bring the label back into view, mirrored, if it were not left out.
    object.GetTransform().SetPosition({0, 0, -10});
    EXPECT_EQ(CountPixels(Render(world, size), lit), 0);
}

// Covers every TEST_P of the fixture, including the ones defined further down, because the tests
// are expanded when the program starts.
INSTANTIATE_TEST_SUITE_P(Apis, WorldRendererTest, WC_BOTH_GRAPHICS_APIS);

namespace {

// The engine and the platform each have an AmbientMode of their own. Custom has no match on the
// platform's side and falls back to Skybox; the colour and intensity must come through unchanged
// in every mode.
TEST(WorldRendererSettings, AmbientModesMapOneToOne) {
    engine::World world;
    auto& settings = world.Get<engine::RenderSettings>();
    settings.ambientLight = {0.1f, 0.2f, 0.3f, 1};
    settings.ambientIntensity = 0.7f;
    const std::pair<engine::AmbientMode, AmbientMode> table[] = {{engine::AmbientMode::Flat, AmbientMode::Flat},
                                                                 {engine::AmbientMode::Trilight, AmbientMode::Trilight},
                                                                 {engine::AmbientMode::Skybox, AmbientMode::Skybox},
                                                                 {engine::AmbientMode::Custom, AmbientMode::Skybox}};
    for (auto [engineMode, mode] : table) {
        settings.ambientMode = engineMode;
        Lighting lighting = WorldRenderer::LightingOf(settings);
        EXPECT_EQ(lighting.ambientMode, mode) << static_cast<int>(engineMode);
        EXPECT_EQ(lighting.ambientColour, glm::vec3(0.1f, 0.2f, 0.3f));
        EXPECT_FLOAT_EQ(lighting.ambientIntensity, 0.7f);
    }
}

TEST(WorldRendererSettings, TheSunShinesAlongItsObjectsForwardAxisWhileItIsOn) {
    engine::World world;
    auto& settings = world.Get<engine::RenderSettings>();
    // An intensity of 0 is how the lighting says there is no sun.
    EXPECT_EQ(WorldRenderer::LightingOf(settings).sunIntensity, 0) << "no sun: ambient light only";
    auto& object = world.CreateGameObject("Sun");
    // Forward is +z at rest, and 90 degrees about x turns it to -y.
    object.GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto& sun = object.AddComponent<engine::Light>();
    sun.intensity = 1.5f;
    sun.color = {1, 0.5f, 0.25f, 1};
    // Settings hold a plain pointer to a light that the world owns, so the light's object has to
    // outlive its use here.
    settings.sun = &sun;
    Lighting lighting = WorldRenderer::LightingOf(settings);
    EXPECT_NEAR(lighting.sunDirection.y, -1, 1e-5f) << "tilted 90 degrees about x, it shines straight down";
    EXPECT_FLOAT_EQ(lighting.sunIntensity, 1.5f);
    EXPECT_EQ(lighting.sunColour, glm::vec3(1, 0.5f, 0.25f));
    // The settings still name this light, but a disabled one must count as no sun at all.
    sun.enabled = false;
    EXPECT_EQ(WorldRenderer::LightingOf(settings).sunIntensity, 0);
}

TEST(WorldRendererSettings, WithoutANamedSunTheBrightestActiveLightShines) {
    engine::World world;
    // With no light in the world the answer is null, so a caller has to be ready for that.
    EXPECT_EQ(WorldRenderer::BrightestLight(world), nullptr);
    auto light = [&](const char* name, float intensity) -> engine::Light& {
        auto& l = world.CreateGameObject(name).AddComponent<engine::Light>();
        l.intensity = intensity;
        return l;
    };
    engine::Light& dim = light("Dim", 0.5f);
    engine::Light& bright = light("Bright", 1.2f);
    // Off and Hidden are the two brightest, at 3 and 4, so either would win if its state were
    // ignored. One has its component disabled; the other has an enabled component on an inactive
    // object.
    engine::Light& off = light("Off", 3);
    off.enabled = false;
    engine::Light& hidden = light("Hidden", 4);
    hidden.GetGameObject().SetActive(false);
    EXPECT_EQ(WorldRenderer::BrightestLight(world), &bright);
    // With the best light gone the next brightest active one takes over, though Off and Hidden
    // still outshine it.
    bright.enabled = false;
    EXPECT_EQ(WorldRenderer::BrightestLight(world), &dim);
}

TEST(WorldRendererSettings, FogIsOffUnlessSwitchedOnAndKeepsItsMode) {
    engine::World world;
    auto& settings = world.Get<engine::RenderSettings>();
    settings.fogStartDistance = 5;
    settings.fogEndDistance = 50;
    settings.fogDensity = 0.03f;
    settings.fog = false;
    // The engine keeps a separate switch beside its fog mode, while the platform folds both into
    // one value, with Off as a mode.
    EXPECT_EQ(WorldRenderer::FogOf(settings).mode, FogMode::Off);
    settings.fog = true;
    const std::pair<engine::FogMode, FogMode> table[] = {
        {engine::FogMode::Linear, FogMode::Linear},
        {engine::FogMode::Exponential, FogMode::Exponential},
        {engine::FogMode::ExponentialSquared, FogMode::ExponentialSquared}};
    for (auto [engineMode, mode] : table) {
        settings.fogMode = engineMode;
        Fog fog = WorldRenderer::FogOf(settings);
        EXPECT_EQ(fog.mode, mode);
        // All three numbers are passed on in every mode, though the linear law needs only start
        // and end and the exponential ones only the density.
        EXPECT_EQ(glm::vec3(fog.start, fog.end, fog.density), glm::vec3(5, 50, 0.03f));
    }
}

TEST(WorldRendererSettings, TheSkyComesFromTheSkyboxMaterialsColours) {
    engine::World world;
    auto& settings = world.Get<engine::RenderSettings>();
    EXPECT_EQ(WorldRenderer::SkyOf(settings).top, SkyGradient{}.top) << "no skybox: the default sky";
    auto sky = std::make_shared<engine::Material>();
    sky->properties.SetColor("_SkyTint", {0, 0, 1, 1});
    sky->properties.SetColor("_GroundColor", {0, 1, 0, 1});
    settings.skybox = sky;
    SkyGradient gradient = WorldRenderer::SkyOf(settings);
    EXPECT_EQ(gradient.top, glm::vec3(0, 0, 1));
    EXPECT_EQ(gradient.bottom, glm::vec3(0, 1, 0));
    // The horizon is the average of top and bottom: (0, 0, 1) and (0, 1, 0) give (0, 0.5, 0.5).
    EXPECT_EQ(gradient.horizon, glm::vec3(0, 0.5f, 0.5f)) << "between the two without a horizon colour";
    // _SkyTint is still set, so this shows that _TopColor wins over it. The settings share the
    // material, so the new colours are seen without assigning the skybox again.
    sky->properties.SetColor("_TopColor", {1, 0, 0, 1});
    sky->properties.SetColor("_HorizonColor", {1, 1, 1, 1});
    gradient = WorldRenderer::SkyOf(settings);
    EXPECT_EQ(gradient.top, glm::vec3(1, 0, 0));
    EXPECT_EQ(gradient.horizon, glm::vec3(1, 1, 1));
}

}  // namespace

TEST_P(WorldRendererTest, AnEmptyScreenChangesNothing) {
    engine::World world;
    PlainStage(world);
    engine::Screen::SetSize(world, {200, 100});
    // A minimised window can report a size of zero. It must be ignored, leaving the camera and the
    // UI at the last real size, 200 by 100.
    engine::Screen::SetSize(world, {0, 0});
    engine::Camera* camera = engine::Camera::Main(world);
    EXPECT_EQ(glm::ivec2(camera->pixelWidth, camera->pixelHeight), glm::ivec2(200, 100));
    EXPECT_EQ(world.Get<engine::UiSystem>().ScreenSize(), glm::vec2(200, 100));
    // There is nothing to compare: the test is that the call returns and leaves no error behind.
    renderer->Draw(world, {0, 0});  // no GL error, no division by zero
}

// The scene target is cleared after the shadow maps are drawn, and a frame that draws no
// scene at all still clears: at high quality the scene has a target of the renderer's own,
// which keeps the last frame's pixels unless cleared.
TEST_P(WorldRendererTest, EveryFrameStartsFromItsClearColourWithShadowsOrNoCameraAtAll) {
    engine::World world;
    PlainStage(world);
    auto& sun = world.CreateGameObject("Sun");
    // The sun needs a direction and a light for shadow maps to be drawn, which is the step that
    // comes before the scene is cleared.
    sun.GetTransform().LookAt(glm::vec3(0.3f, -1.0f, 0.4f));
    world.Get<engine::RenderSettings>().sun = &sun.AddComponent<engine::Light>();
    auto cyan = std::make_shared<engine::Material>();
    cyan->properties.SetColor("_Color", {0.1f, 0.8f, 1.0f, 1});
    Box(world, {0, 0, 0}, glm::vec3(1.5f), cyan);
    gpu->SetQuality(RenderQuality::High());
    glm::ivec2 size{96, 64};

    Image shadowed = Render(world, size);
    // Without this check the test could pass with shadows off and never run the order of steps it
    // is about.
    EXPECT_TRUE(gpu->ShadowsOn());
    EXPECT_GT(CountPixels(shadowed, Cyan), 200) << "the box is drawn over the cleared scene";
    // The box covers only the middle of the picture, so a pixel this close to the corner shows
    // background alone.
    EXPECT_EQ(shadowed.At(2, 2), glm::u8vec4(0, 0, 0, 255)) << "the background is the clear colour";

    // The camera has to be gone before the next picture, and no tick runs in between to carry out
    // a delayed removal.
    world.DestroyImmediate(engine::Camera::Main(world)->GetGameObject());
    Image cameraless = Render(world, size);
    // The cyan box is still in the world and was in the last picture, so leftover pixels would be
    // counted here. Every pixel must be opaque black.
    EXPECT_EQ(CountPixels(cameraless, [](glm::u8vec4 p) { return p != glm::u8vec4(0, 0, 0, 255); }), 0)
        << "no camera: nothing of the last frame stays";
}
