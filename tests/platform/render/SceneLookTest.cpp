// What the quality settings and the effects put on screen, checked from the pixels: the
// sun's shadow darkens where it falls (and only with shadows on), the contact shadow under
// a standing body, smoothed edges carry intermediate colours, particles are drawn, and the
// scene scaled down leaves the HUD at full size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Screen.h"
#include "platform/gl/Framebuffer.h"
#include "platform/render/WorldRenderer.h"
#include "support/WorldRendererGl.h"

using namespace platform;

namespace {

// PixelOf and both ways of rendering here default to this size. A test that picks another must
// pass the same one to Render and PixelOf, or the projected points miss their pixels.
constexpr glm::ivec2 Size{160, 120};

// The fixture gives a test one world to fill, and measures what the renderer makes of it. Stage
// has to run before PixelOf, which needs a main camera; Sun is left out by tests that want ambient
// light alone. The renderer and the gpu come from the base.
class SceneLookTest : public testing_support::WorldRendererGlTest {
protected:
    using WorldRendererGlTest::Render;
    // The base's overloads stay visible through the using line above, otherwise this one would
    // hide them. The quality stays set on the renderer afterwards, so later direct calls run under
    // it until the next SetQuality.
    Image Render(const RenderQuality& quality, glm::ivec2 size = Size) {
        renderer->SetQuality(quality);
        return Render(world, size);
    }

    // Where a world point lands in the image (rows from the top).
    glm::ivec2 PixelOf(glm::vec3 point, glm::ivec2 size = Size) {
        // Main's result is dereferenced at once, so a tagged camera must already exist in the
        // world.
        engine::Camera& camera = *engine::Camera::Main(world);
        glm::vec3 screen = camera.WorldToScreenPoint(point);
        // Screen y counts up from the bottom while image rows count down from the top. With a
        // height of 120, a screen y of 0.4 becomes row 119. The result is not clamped, so a point
        // outside the view gives a pixel outside the image.
        return {static_cast<int>(screen.x), size.y - 1 - static_cast<int>(screen.y)};
    }

    // A new material per call, so changing one object's paint never touches another's.
    engine::MaterialRef Paint(glm::vec4 colour) {
        auto material = std::make_shared<engine::Material>();
        material->properties.SetColor("_Color", colour);
        return material;
    }

    // Builds a drawable object from a primitive. The position is that of its centre, so a box 3
    // high needs y = 1.5 to stand on the ground at y = 0. The world owns the object; the reference
    // lets a test move it or switch it off later.
    engine::GameObject& Mesh(const char* name, engine::PrimitiveType shape, glm::vec3 position, glm::vec3 scale,
                             glm::vec4 colour) {
        auto& object = world.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        object.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Primitive(shape);
        object.AddComponent<engine::MeshRenderer>().sharedMaterials = {Paint(colour)};
        return object;
    }

    // A camera above and behind the origin looking down at it, a grey sky colour behind.
    void Stage(glm::vec3 eye = {0, 9, -9}) {
        auto& object = world.CreateGameObject("Camera");
        object.SetTag(engine::Camera::MainCameraTag);
        object.GetTransform().SetPosition(eye);
        object.GetTransform().LookAt({0, 0, 0});
        auto& camera = object.AddComponent<engine::Camera>();
        // A flat background of about 26 in each channel, dark enough for the pixel tests below to
        // tell it from white, gold and blended edges.
        camera.clearFlags = engine::CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        camera.fieldOfView = 50;
        // With fog off and a flat ambient light, two spots on the same ground differ by the direct
        // light and the shadows, not by distance. The ambient share of 0.35 is also what keeps
        // shadowed ground from going black.
        auto& settings = world.Get<engine::RenderSettings>();
        settings.fog = false;
        settings.ambientMode = engine::AmbientMode::Flat;
        settings.ambientLight = {0.35f, 0.35f, 0.35f, 1};
    }

    // The sun falling steeply from the -x side, so shadows land at +x of what casts them.
    void Sun(float intensity = 1) {
        auto& object = world.CreateGameObject("Sun");
        // The target serves as a direction, because the sun object is left at its starting
        // position. The slope of 1 across for 1.6 down is what the tests use to work out where
        // shadows land, so changing it moves their sample points.
        object.GetTransform().LookAt(glm::vec3(1.0f, -1.6f, 0.0f));
        auto& light = object.AddComponent<engine::Light>();
        light.intensity = intensity;
        world.Get<engine::RenderSettings>().sun = &light;
    }

    // GoogleTest builds a new fixture for every test, so objects never leak from one test to the
    // next. Renders within one test share this world and see its changes.
    engine::World world;
};

// The high quality with samples even on a software rasteriser (which smooths by the
// post-process pass otherwise).
RenderQuality Multisampled() {
    RenderQuality quality = RenderQuality::High();
    quality.multisampleInSoftware = true;
    return quality;
}

// Averages red, green and blue into 0 to 1 and ignores alpha. The bytes are promoted to int before
// they are added, so a sum of up to 765 does not wrap.
float Brightness(glm::u8vec4 p) { return (p.x + p.y + p.z) / (3.0f * 255.0f); }

// The mean brightness of a small square around a pixel.
float Around(const Image& image, glm::ivec2 at, int radius = 2) {
    // The default radius of 2 averages 5 x 5 = 25 pixels, which evens out single odd pixels at a
    // shadow's rim.
    float sum = 0;
    int count = 0;
    for (int y = at.y - radius; y <= at.y + radius; ++y)
        for (int x = at.x - radius; x <= at.x + radius; ++x) {
            // Coordinates past the border are clamped and repeat the edge pixels. The count
            // therefore stays at 25, but a point outside the view quietly measures the border
            // instead of failing.
            sum += Brightness(image.At(std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1)));
            ++count;
        }
    return sum / static_cast<float>(count);
}

// Visits every pixel once and counts those the test accepts, so results depend on the image size:
// the thresholds below are meant for 160 x 120.
int CountPixels(const Image& image, const std::function<bool(glm::u8vec4)>& test) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += test(image.At(x, y)) ? 1 : 0;
    return count;
}

}  // namespace

TEST_P(SceneLookTest, TheSunsShadowOfATowerDarkensTheGroundWhereItLands) {
    Stage();
    Sun();
    Mesh("Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10}, {0.8f, 0.8f, 0.8f, 1});
    Mesh("Tower", engine::PrimitiveType::Box, {-1.5f, 1.5f, 0}, {0.6f, 3, 0.6f}, {0.9f, 0.9f, 0.9f, 1});
    // The sun runs 1 across for 1.6 down: the tower's middle height casts ~0.9 units to +x.
    glm::vec3 inShadow{-1.5f + 1.5f / 1.6f + 0.3f, 0, 0};
    // The tower's shadow covers x from -1.8 to about 0.68 and z within 0.3 of the axis. The
    // shadowed point lies at x = -1.5 + 0.94 + 0.3 = -0.26, well inside it, and this one at z = -3
    // is clear of it.
    glm::vec3 open{1.5f, 0, -3.0f};
    // High quality is checked with multisampling and again with a single sample, as the shadow has
    // to survive both ways of drawing the scene.
    for (const RenderQuality& high : {Multisampled(), [] {
                                          RenderQuality q = RenderQuality::High();
                                          q.samples = 1;
                                          return q;
                                      }()}) {
        Image image = Render(high);
        // PixelOf comes after the render on purpose: the camera learns the screen's size from
        // drawing. Both spots are read from the same image, so the bounds are ratios and do not
        // depend on the overall exposure.
        float shadowed = Around(image, PixelOf(inShadow)), lit = Around(image, PixelOf(open));
        EXPECT_LT(shadowed, lit * 0.8f) << "the ground in the tower's shadow is darker (samples " << high.samples
                                        << ")";
        EXPECT_GT(shadowed, lit * 0.25f) << "the ambient light still reaches it";
    }
    Image low = Render(RenderQuality::Low());
    EXPECT_NEAR(Around(low, PixelOf(inShadow)), Around(low, PixelOf(open)), 0.03f) << "no sun shadow at low";
}

TEST_P(SceneLookTest, ATowerOutOfViewStillCastsItsLongShadowIntoIt) {
    Stage();
    // A low sun from the -x side: the tower's shadow runs twice its height across the ground.
    auto& sun = world.CreateGameObject("Sun");
    // Here light runs 2 across for 1 down, so the 8 high tower at x = -14 throws a shadow 16 long,
    // to about x = 2.
    sun.GetTransform().LookAt(glm::vec3(1.0f, -0.5f, 0.0f));
    world.Get<engine::RenderSettings>().sun = &sun.AddComponent<engine::Light>();
    Mesh("Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {60, 1, 60}, {0.8f, 0.8f, 0.8f, 1});
    auto& tower = Mesh("Tower", engine::PrimitiveType::Box, {-14, 4, 0}, {0.6f, 8, 0.6f}, {0.9f, 0.9f, 0.9f, 1});
    glm::vec3 screen = engine::Camera::Main(world)->WorldToScreenPoint({-14, 8, 0});
    ASSERT_TRUE(screen.x < 0 || screen.x >= Size.x) << "the tower stands outside the view";
    // The ray reaching x = -3 passes the tower at height 11 / 2 = 5.5, below its top at 8, so this
    // spot is shadowed although its caster is off screen.
    glm::vec3 inShadow{-3, 0, 0}, open{1.5f, 0, -3};
    Image image = Render(RenderQuality::High());
    EXPECT_LT(Around(image, PixelOf(inShadow)), Around(image, PixelOf(open)) * 0.8f)
        << "the shadow reaches into the view";
    // The control: with the tower gone the same two spots must match, which rules out that the
    // first was darker for another reason.
    tower.SetActive(false);
    Image without = Render(RenderQuality::High());
    EXPECT_NEAR(Around(without, PixelOf(inShadow)), Around(without, PixelOf(open)), 0.03f) << "and only the tower's";
}

// The shadows of still casters come from a map kept across frames: a prop that stood
// still for frames and then moves, goes or comes shows it in its shadow on the very next
// frame, also while another caster moves every frame (its shadow drawn over the kept map).
TEST_P(SceneLookTest, AStillPropsShadowFollowsItOnTheNextFrameWhenItMovesGoesOrComes) {
    Stage();
    Sun();
    Mesh("Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10}, {0.8f, 0.8f, 0.8f, 1});
    auto& tower = Mesh("Tower", engine::PrimitiveType::Box, {-1.5f, 1.5f, 0}, {0.6f, 3, 0.6f}, {0.9f, 0.9f, 0.9f, 1});
    auto& rotor = Mesh("Rotor", engine::PrimitiveType::Box, {2, 1.5f, 2}, {0.6f, 3, 0.6f}, {0.9f, 0.9f, 0.9f, 1});
    // Taller posts round the edge hold the map's fit still: only the cache can follow the tower.
    for (float x : {-4.5f, 4.5f})
        for (float z : {-4.5f, 4.5f})
            Mesh("Post", engine::PrimitiveType::Box, {x, 2, z}, {0.6f, 4, 0.6f}, {0.5f, 0.5f, 0.5f, 1});
    // Where the tower's middle height throws its shadow (see the first test), here and 2.5 nearer.
    const glm::vec3 here{-1.5f + 1.5f / 1.6f + 0.3f, 0, 0}, there = here + glm::vec3(0, 0, -2.5f);
    // The rotor's shadow point is worked out as the tower's is, from its own x of 2, giving about
    // x = 3.24. The open point must stay lit wherever the tower stands, as every check compares
    // against it.
    const glm::vec3 open{1.5f, 0, -3.0f}, rotorShadow{2 + 1.5f / 1.6f + 0.3f, 0, 2};
    int frame = 0;
    auto draw = [&] {
        // The rotor never stands still.
        rotor.GetTransform().SetPosition({2, 1.5f, 2 + 0.01f * static_cast<float>(frame++ % 3)});
        return Render(RenderQuality::High());
    };
    auto shadowed = [&](const Image& image, glm::vec3 at) {
        return Around(image, PixelOf(at)) < Around(image, PixelOf(open)) * 0.8f;
    };
    // Four frames pass before the one that is checked, so the tower has stood still long enough to
    // count as a still caster.
    for (int i = 0; i < 4; ++i) draw();
    Image still = draw();
    EXPECT_TRUE(shadowed(still, here));
    EXPECT_FALSE(shadowed(still, there));
    EXPECT_TRUE(shadowed(still, rotorShadow)) << "the moving caster's shadow over the kept ones";

    // The move of -2.5 in z equals the distance between the two sample points, so the shadow has
    // to leave one and appear on the other.
    tower.GetTransform().SetPosition({-1.5f, 1.5f, -2.5f});
    Image moved = draw();
    EXPECT_FALSE(shadowed(moved, here)) << "no shadow left where it stood";
    EXPECT_TRUE(shadowed(moved, there)) << "its shadow where it stands now";
    EXPECT_TRUE(shadowed(moved, rotorShadow));
    // A further frame with the tower at rest again. It catches a shadow that is right while the
    // tower moves but lost, or back at the old place, once it is treated as still.
    Image settled = draw();
    EXPECT_FALSE(shadowed(settled, here));
    EXPECT_TRUE(shadowed(settled, there)) << "and still there once it settled";

    tower.SetActive(false);
    Image gone = draw();
    EXPECT_FALSE(shadowed(gone, there)) << "gone with the tower";
    // Lets the scene settle without a tower, so the new one has to show up against a map that was
    // kept without it. It takes the first tower's old place, and the same sample point serves
    // again.
    for (int i = 0; i < 3; ++i) draw();
    Mesh("New tower", engine::PrimitiveType::Box, {-1.5f, 1.5f, 0}, {0.6f, 3, 0.6f}, {0.9f, 0.9f, 0.9f, 1});
    // Both calls draw a new frame: the first is the new tower's very first, the second comes after
    // it has stood still for one.
    EXPECT_TRUE(shadowed(draw(), here)) << "a new prop casts on its first frame";
    EXPECT_TRUE(shadowed(draw(), here)) << "and once it settled";
}

// The sky is shaded only from where the ground's edge is seen up: whatever the ground's
// size and turn and wherever the eye looks from, no pixel is left with neither.
TEST_P(SceneLookTest, TheSkyFillsEveryPixelTheGroundLeavesOpen) {
    struct Case {
        float half, yaw;
        glm::vec3 eye, target;
    };
    // The cases vary what could misplace the ground's edge: an eye outside a small ground, a level
    // look across it, turned grounds, an eye close above a huge one, a look almost straight down,
    // and an eye near a far border looking down.
    const Case cases[] = {
        {8, 0, {0, 9, -9}, {0, 0, 0}},           {8, 0, {0, 1, -3}, {0, 1, 10}},
        {60, 30, {2, 3, -20}, {0, 2, 0}},        {400, 0, {0, 7, -15}, {0, 0, 5}},
        {400, 45, {0, 0.6f, 0}, {5, 0.5f, 20}},  {400, 0, {0, 30, -1}, {0, 0, 0}},
        {400, 10, {150, 4, 390}, {150, 3, 420}},
    };
    // The background colour below in bytes. The comparison is exact in all four channels, so the
    // two must be changed together or holes go uncounted.
    const glm::u8vec4 hole{255, 0, 255, 255};
    for (const Case& c : cases) {
        // Every case gets a world of its own, so there is one main camera and one ground, and the
        // fixture's world stays out of the picture.
        engine::World scene;
        auto& camera = scene.CreateGameObject("Camera");
        camera.SetTag(engine::Camera::MainCameraTag);
        camera.GetTransform().SetPosition(c.eye);
        camera.GetTransform().LookAt(c.target);
        auto& lens = camera.AddComponent<engine::Camera>();
        lens.clearFlags = engine::CameraClearFlags::Skybox;
        lens.backgroundColor = {1, 0, 1, 1};  // shows wherever neither the ground nor the sky is drawn
        auto& ground = scene.CreateGameObject("Ground");
        ground.GetTransform().SetEulerAngles({0, c.yaw, 0});
        // The plane is one unit wide before scaling, so a half width of 8 needs a scale of 16.
        ground.GetTransform().SetLocalScale({2 * c.half, 1, 2 * c.half});
        ground.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Primitive(engine::PrimitiveType::Plane);
        ground.AddComponent<engine::MeshRenderer>().sharedMaterials = {Paint({0.3f, 0.6f, 0.3f, 1})};
        renderer->SetQuality(RenderQuality::Low());
        // This call renders the given scene and takes no quality, which is why the quality is set
        // on the line before.
        Image image = testing_support::WorldRendererGlTest::Render(scene, Size);
        int holes = CountPixels(image, [&](glm::u8vec4 p) { return p == hole; });
        EXPECT_EQ(holes, 0) << "ground " << 2 * c.half << " wide, turned " << c.yaw << ", seen from " << c.eye.x << ", "
                            << c.eye.y << ", " << c.eye.z;
    }
}

TEST_P(SceneLookTest, LitGroundFacingTheSunIsEvenWithoutShadowAcne) {
    Stage();
    Sun();
    Mesh("Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10}, {0.8f, 0.8f, 0.8f, 1});
    // A caster well away from the patch: its shadow stays near z = 4, while the patch below ends
    // at z = 1.
    Mesh("Tower", engine::PrimitiveType::Box, {-3.5f, 0.5f, 4}, {0.4f, 1, 0.4f}, {0.9f, 0.9f, 0.9f, 1});
    Image image = Render(RenderQuality::High());
    // A patch of open ground between the camera and the tower: every pixel the same.
    std::set<int> levels;
    // The two ground corners are projected and then ordered by min and max, because the nearer
    // corner lies lower in the image and so has the larger row.
    glm::ivec2 from = PixelOf({-1, 0, -2}), to = PixelOf({2, 0, 1});
    for (int y = std::min(from.y, to.y); y <= std::max(from.y, to.y); ++y)
        for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x)
            levels.insert(static_cast<int>(image.At(x, y).y));
    ASSERT_FALSE(levels.empty());
    // The set is sorted, so its last and first entries are the brightest and darkest green levels.
    // A spread of 2 out of 255 allows for rounding but not for stripes.
    EXPECT_LE(*levels.rbegin() - *levels.begin(), 2) << "open ground lit evenly, no stripes of self-shadow";
}

TEST_P(SceneLookTest, ALiftedBodysShadowStillFallsOnTheGroundBelowIt) {
    Stage();
    Sun();
    Mesh("Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10}, {0.8f, 0.8f, 0.8f, 1});
    // The box is 0.8 high around y = 0.9, so its underside hangs at 0.5 and leaves a gap the
    // shadow has to cross.
    auto& held = Mesh("Held", engine::PrimitiveType::Box, {0, 0.9f, 0}, {0.8f, 0.8f, 0.8f}, {0.9f, 0.2f, 0.2f, 1});
    Image image = Render(RenderQuality::High());
    // Under the lifted box, shifted to +x by the sun's slant from its bottom (0.5 up).
    glm::vec3 below{0.5f / 1.6f + 0.35f, 0, 0.1f};
    // The sample at x = 0.66 lies beyond the box's side at 0.4, so the camera sees the ground
    // there and not the box. Radius 1 keeps the 3 x 3 square inside the small shadow.
    EXPECT_LT(Around(image, PixelOf(below), 1), Around(image, PixelOf({2.0f, 0, -3.0f}), 1) * 0.8f);
    (void)held;
}

TEST_P(SceneLookTest, AStandingBodyHasASoftContactShadowThatFadesWhenLifted) {
    // No sun is set up, so darker ground near the pole can only come from the contact shadow.
    Stage();
    Mesh("Ground", engine::PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10}, {0.8f, 0.8f, 0.8f, 1});
    auto& body = world.CreateGameObject("Body");
    body.AddComponent<engine::Rigidbody>();
    auto& thin = Mesh("Pole", engine::PrimitiveType::Cylinder, {0, 1, 0}, {0.2f, 1, 0.2f}, {0.9f, 0.2f, 0.2f, 1});
    // The body itself has no mesh; what is seen of it is this child. Moving the body later carries
    // the pole along.
    thin.GetTransform().SetParent(&body.GetTransform());
    glm::vec3 beside{0.3f, 0, -0.25f};  // next to the pole, inside its footprint
    glm::vec3 far{2.5f, 0, -2.5f};
    Image standing = Render(RenderQuality::Low());
    // The spot beside the pole is compared with far ground in the same image. The small radius
    // keeps the pole's own red out of the average.
    float near = Around(standing, PixelOf(beside), 1), open = Around(standing, PixelOf(far), 1);
    EXPECT_LT(near, open - 0.04f) << "darker round the foot";
    EXPECT_GT(near, open * 0.4f) << "a soft patch, not a black one";

    body.GetTransform().SetPosition({0, 4, 0});
    Image lifted = Render(RenderQuality::Low());
    EXPECT_NEAR(Around(lifted, PixelOf(beside), 1), Around(lifted, PixelOf(far), 1), 0.02f) << "gone when held high";
}

TEST_P(SceneLookTest, SmoothedEdgesCarryIntermediateColoursAndPlainOnesDoNot) {
    Stage({0, 0, -6});
    // Full white ambient light and no sun make the box evenly white, so a plain picture holds two
    // colours, and anything between them comes from smoothing.
    world.Get<engine::RenderSettings>().ambientLight = engine::Colors::White;
    auto& box = Mesh("Box", engine::PrimitiveType::Box, {0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1});
    box.GetTransform().SetEulerAngles({0, 0, 20});                      // slanted edges step on every row
    auto blends = [](glm::u8vec4 p) { return p.x > 60 && p.x < 200; };  // neither white nor the background
    RenderQuality post = RenderQuality::High();
    // One sample rules out multisampling, so whatever blending is counted for this quality comes
    // from the post-process pass.
    post.samples = 1;
    int plain = CountPixels(Render(RenderQuality::Low()), blends);
    int multisampled = CountPixels(Render(Multisampled()), blends);
    // Has to be read here, right after the multisampled render: the next Render sets another
    // quality, and the answer would then be about that one.
    bool multisampling = gpu->Multisampling();
    int processed = CountPixels(Render(post), blends);
    EXPECT_LE(plain, 4) << "a plain edge is all or nothing";
    // Where multisampling is not in use the count is not checked, while the post-process count
    // below must hold everywhere.
    if (multisampling) {
        EXPECT_GT(multisampled, 60) << "multisampling blends the edge's pixels";
    }
    EXPECT_GT(processed, 40) << "the post-process pass blends along the steps";
    if (gpu->SoftwareRasteriser()) {
        renderer->SetQuality(RenderQuality::High());
        EXPECT_FALSE(gpu->Multisampling()) << "a software rasteriser smooths the high quality by the cheaper pass";
    }
}

TEST_P(SceneLookTest, AGlossyMaterialMirrorsTheCustomCubemapScaledByTheIntensity) {
    Stage();
    Sun();
    // A magenta environment: every face, every direction.
    constexpr int face = 4;
    std::vector<std::uint8_t> strip;
    // Six faces of 4 x 4 side by side make a strip 24 wide and 4 high, 96 pixels of four bytes. As
    // all are the same colour, the order and turn of the faces cannot affect the result.
    for (int i = 0; i < 6 * face * face; ++i) strip.insert(strip.end(), {255, 0, 255, 255});
    auto cubemap = std::make_shared<engine::Cubemap>();
    cubemap->image = std::make_shared<engine::ImageFile>(6 * face, face, std::move(strip));
    auto& settings = world.Get<engine::RenderSettings>();
    settings.defaultReflectionMode = engine::DefaultReflectionMode::Custom;
    settings.customReflection = cubemap;
    auto& glossy = Mesh("Glossy", engine::PrimitiveType::Box, {-1.5f, 0.5f, 0}, {1.5f, 1, 1.5f}, {0.5f, 0.5f, 0.5f, 1});
    auto paint = std::make_shared<engine::Material>();
    paint->properties.SetColor("_Color", glm::vec4(0.5f, 0.5f, 0.5f, 1));
    paint->properties.SetFloat("_Glossiness", 0.8f);
    // Replaces the paint Mesh gave it with one of the same grey plus gloss, so gloss is the one
    // difference from the matte box's material.
    glossy.GetComponent<engine::MeshRenderer>()->sharedMaterials = {paint};
    Mesh("Matte", engine::PrimitiveType::Box, {1.5f, 0.5f, 0}, {1.5f, 1, 1.5f}, {0.5f, 0.5f, 0.5f, 1});
    // Red and blue must both exceed green by more than 60. A grey surface has equal channels and
    // fails at any brightness.
    auto magenta = [](glm::u8vec4 p) { return p.x > p.y + 60 && p.z > p.y + 60; };
    Render(RenderQuality::Low());  // the camera learns the screen's size
    glm::ivec2 glossyTop = PixelOf({-1.5f, 1, 0}), matteTop = PixelOf({1.5f, 1, 0});
    for (const RenderQuality& quality : {RenderQuality::Low(), RenderQuality::High()}) {
        // Set again for each quality, because the previous round of the loop ends with the
        // intensity at 0.
        settings.reflectionIntensity = 1;
        Image mirrored = Render(quality);
        EXPECT_TRUE(magenta(mirrored.At(glossyTop.x, glossyTop.y))) << "the glossy box shows the environment's colour";
        EXPECT_FALSE(magenta(mirrored.At(matteTop.x, matteTop.y))) << "a material without gloss mirrors nothing";
        settings.reflectionIntensity = 0.5f;
        Image half = Render(quality);
        glm::u8vec4 p = half.At(glossyTop.x, glossyTop.y), full = mirrored.At(glossyTop.x, glossyTop.y);
        // Red minus green measures the reflection alone: the grey paint adds equally to both,
        // while the magenta environment adds only to red.
        EXPECT_LT(p.x - p.y, full.x - full.y) << "half the intensity, less of the environment";
        EXPECT_GT(p.x - p.y, 30) << "but still some";
        settings.reflectionIntensity = 0;
        Image none = Render(quality);
        glm::u8vec4 plain = none.At(glossyTop.x, glossyTop.y), matte = none.At(matteTop.x, matteTop.y);
        EXPECT_NEAR(plain.x, plain.y, 3) << "intensity 0 removes the reflection";
        EXPECT_NEAR(plain.y, matte.y, 3) << "and the glossy box looks as the matte one";
    }
    // The loop left the intensity at 0, which would hide the reflection in any mode. Back at 1,
    // and with the cube map still assigned, the mode alone must keep it out.
    settings.reflectionIntensity = 1;
    settings.defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
    Image skybox = Render(RenderQuality::Low());
    EXPECT_FALSE(magenta(skybox.At(glossyTop.x, glossyTop.y))) << "the cube map reflects only in the custom mode";
}

TEST_P(SceneLookTest, ParticlesAreDrawnWhilePlayingAndGoneWhenSwitchedOff) {
    Stage({0, 2, -8});
    auto& effect = world.CreateGameObject("Effect");
    auto& system = effect.AddComponent<engine::ParticleSystem>();
    system.main.loop = true;
    system.main.startLifetime = 2;
    system.main.startSpeed = 0.6f;
    system.main.startSize = 0.5f;
    system.main.startColor = {1, 0.8f, 0.1f, 1};
    system.shape.shape = engine::ParticleShape::Sphere;
    system.emissionRate = 40;
    effect.AddComponent<engine::ParticleSystemRenderer>().sharedMaterials = {Paint({1, 1, 1, 1})};
    // Thirty steps of 1/60 make half a second. At 40 particles a second about 20 are born, and
    // with a lifetime of 2 seconds none has died yet, so more than 10 is a safe margin.
    for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60);
    ASSERT_GT(system.Particles().size(), 10u);
    // The start colour is about 255, 204, 26 in bytes. The bounds leave room for blending with the
    // background, which itself fails on red.
    auto gold = [](glm::u8vec4 p) { return p.x > 150 && p.y > 100 && p.z < 90; };
    EXPECT_GT(CountPixels(Render(RenderQuality::Low()), gold), 30);

    effect.SetActive(false);
    EXPECT_EQ(CountPixels(Render(RenderQuality::Low()), gold), 0);
}

TEST_P(SceneLookTest, AScaledDownSceneKeepsTheHudAtFullSize) {
    Stage({0, 0, -6});
    world.Get<engine::RenderSettings>().ambientLight = engine::Colors::White;
    Mesh("Box", engine::PrimitiveType::Box, {0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1});
    RenderQuality half = RenderQuality::Low();
    half.resolutionScale = 0.5f;
    Image full = Render(RenderQuality::Low());
    Image scaled = Render(half);
    // Half of 160 x 120 is 80 x 60. The size is read after the scaled render, as the full one
    // before it would have left another.
    EXPECT_EQ(gpu->SceneSize(), Size / 2);
    ASSERT_EQ(scaled.width, Size.x) << "the frame itself keeps the window's size";
    auto white = [](glm::u8vec4 p) { return p.x > 200; };
    // Scaling back up shifts the box's rim a little, so the white areas may differ by a tenth.
    EXPECT_NEAR(CountPixels(scaled, white), CountPixels(full, white), CountPixels(full, white) / 10.0)
        << "the same picture, only coarser";

    // A one-pixel HUD line stays one pixel wide.
    auto line = [&](const RenderQuality& quality) {
        renderer->SetQuality(quality);
        Framebuffer target(Size);
        // Drawn by hand instead of through Render, since the HUD has to go on after the scene and
        // before the pixels are read. The target must be bound before Draw for both to land in it.
        target.Bind();
        renderer->Draw(world, Size);
        gpu->BeginUi().DrawRect({40, 0}, {1, static_cast<float>(Size.y)}, {1, 0, 0, 1});
        gpu->EndUi();
        Image image = target.Read();
        // Strong red with little green matches the line but neither the white box nor the dark
        // background.
        return CountPixels(image, [](glm::u8vec4 p) { return p.x > 200 && p.y < 60; });
    };
    // One pixel on each of the 120 rows. A line drawn at half size and stretched to two pixels
    // would not give this count.
    EXPECT_EQ(line(half), Size.y);
}

// The tests above are parameterised and get their values from here; without this line none of them
// would run.
INSTANTIATE_TEST_SUITE_P(Apis, SceneLookTest, WC_BOTH_GRAPHICS_APIS);
