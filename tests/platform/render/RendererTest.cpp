/*
 * Draws small scenes into an offscreen framebuffer, reads the pixels back and compares them with
 * colours worked out by hand or with a second rendering of the same scene. A drawing test binds
 * its target, begins the frame, sets the scene, issues its draws and then reads the target; the
 * scene has to be set first because camera, light and fog come from it. The helpers supply neutral
 * light, expected fog values and the pixel where a world point lands. The suite is parameterised,
 * so its tests run once for each graphics API listed at the end.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>

#include "platform/gl/Framebuffer.h"
#include "platform/image/PngWriter.h"
#include "platform/render/Primitives.h"
#include "platform/text/GlyphQuadBuilder.h"
#include "support/HeadlessGl.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

constexpr glm::ivec2 Size{96, 96};

// The parameter is the graphics API, which each test hands to a Renderer of its own, so no
// renderer state carries over between tests.
class RendererTest : public testing_support::HeadlessGlTest {};

// Where a world point lands in an image (rows from the top).
glm::ivec2 PixelOf(const CameraView& camera, glm::vec3 world, glm::ivec2 size) {
    // The point must lie in front of the camera and inside the view: the division by w needs a
    // positive w, and the result is not clamped to the image.
    glm::vec4 clip = camera.projection * camera.view * glm::vec4(world, 1);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec2 up = (ndc * 0.5f + 0.5f) * glm::vec2(size);
    // The projection counts upwards and image rows count downwards, hence the flip. In a 96-pixel
    // image the view's centre gives 48 from the bottom, which is row 47.
    return {static_cast<int>(up.x), size.y - 1 - static_cast<int>(up.y)};
}

// Light that leaves a surface its own colour: no sun, flat white ambient.
Lighting PlainLight() {
    Lighting lighting;
    lighting.sunIntensity = 0;
    lighting.ambientMode = AmbientMode::Flat;
    lighting.ambientColour = glm::vec3(1);
    return lighting;
}

glm::vec3 Rgb(glm::u8vec4 pixel) { return glm::vec3(pixel) / 255.0f; }

// The default tolerance of three levels in 255 absorbs rounding. Alpha is not compared, so a test
// that cares about it checks it separately.
void ExpectColourNear(glm::u8vec4 pixel, glm::vec3 expected, float tolerance = 3.0f / 255) {
    glm::vec3 got = Rgb(pixel);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], tolerance) << "channel " << c;
}

// The limits leave room for shading on the glow colour. A grey pixel cannot pass, since its green
// would have to be over 150 and under 90 at once.
bool Magenta(glm::u8vec4 p) { return p.x > 150 && p.y < 90 && p.z > 150; }

int CountPixels(const Image& image, bool (*test)(glm::u8vec4)) {
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) count += test(image.At(x, y)) ? 1 : 0;
    return count;
}

struct FogCase {
    const char* name;
    Fog fog;
    float visibility;  // at distance 5
};

// All four rows share start 0, end 10 and density 0.1, so only the mode changes the result. At
// distance 5 linear fog leaves (10 - 5) / 10 = 0.5, exponential exp(-0.1 * 5), and the squared law
// exp(-0.5 * 0.5).
const FogCase FogCases[] = {
    {"off", {FogMode::Off, {0, 0, 1}, 0, 10, 0.1f}, 1.0f},
    {"linear", {FogMode::Linear, {0, 0, 1}, 0, 10, 0.1f}, 0.5f},
    {"exponential", {FogMode::Exponential, {0, 0, 1}, 0, 10, 0.1f}, std::exp(-0.5f)},
    {"exponential_squared", {FogMode::ExponentialSquared, {0, 0, 1}, 0, 10, 0.1f}, std::exp(-0.25f)},
};

// The share of the surface's colour fog leaves at distance `d`.
float VisibilityAt(const Fog& fog, float d) {
    switch (fog.mode) {
        case FogMode::Off:
            return 1;
        case FogMode::Linear:
            // Without the clamp, a distance before the start would give more than 1 and one past
            // the end less than 0. With start 0 and end 10, distance 12 gives -0.2 and becomes 0.
            return std::clamp((fog.end - d) / (fog.end - fog.start), 0.0f, 1.0f);
        case FogMode::Exponential:
            return std::exp(-fog.density * d);
        case FogMode::ExponentialSquared:
            // The whole product of density and distance is squared, not the distance alone.
            return std::exp(-(fog.density * d) * (fog.density * d));
    }
    return 1;
}

struct AmbientCase {
    const char* name;
    Lighting lighting;
    SkyGradient sky;
    glm::vec3 topFace;  // the colour of a white box's top face
};

// The order matters: the mirrored slab test picks the trilight case by its index, 1, so new cases
// belong after it.
std::vector<AmbientCase> AmbientCases() {
    std::vector<AmbientCase> cases;
    Lighting flat = PlainLight();
    flat.ambientColour = {0.2f, 0.4f, 0.6f};
    cases.push_back({"flat", flat, {}, {0.2f, 0.4f, 0.6f}});

    // Three clearly different colours make a wrong choice visible. A face pointing straight up
    // should take the sky colour with nothing of the other two.
    Lighting trilight = PlainLight();
    trilight.ambientMode = AmbientMode::Trilight;
    trilight.skyColour = {0.7f, 0.2f, 0.1f};
    trilight.equatorColour = {0.1f, 0.9f, 0.1f};
    trilight.groundColour = {0.1f, 0.1f, 0.9f};
    cases.push_back({"trilight_sky_above", trilight, {}, {0.7f, 0.2f, 0.1f}});

    // The first gradient colour times the intensity gives the expectation: 0.5 * 0.8 = 0.4 and 1 *
    // 0.8 = 0.8. The other two colours are pure red and green, so any share of them would show.
    Lighting skybox = PlainLight();
    skybox.ambientMode = AmbientMode::Skybox;
    skybox.ambientIntensity = 0.8f;
    cases.push_back(
        {"skybox_top_times_intensity", skybox, {{0.5f, 0.5f, 1.0f}, {1, 0, 0}, {0, 1, 0}}, {0.4f, 0.4f, 0.8f}});

    // Ambient light is zeroed so that only the sun counts. It strikes the top face head on,
    // leaving colour times intensity: 1, 0.5 and 0.25 times 0.8.
    Lighting sun = PlainLight();
    sun.ambientColour = glm::vec3(0);
    sun.sunDirection = {0, -1, 0};
    sun.sunColour = {1, 0.5f, 0.25f};
    sun.sunIntensity = 0.8f;
    cases.push_back({"sun_straight_down", sun, {}, {0.8f, 0.4f, 0.2f}});
    return cases;
}

}  // namespace

TEST_P(RendererTest, AScreenshotIsARealOpaquePictureWithReadableText) {
    Renderer renderer(GetParam());
    FontCache fonts;
    GlyphQuadBuilder text(fonts);
    Framebuffer target({320, 180});
    glm::vec2 panelMin{20, 20}, panelSize{200, 60};
    // The label is built once, outside the drawing lambda, because its bounds are needed again
    // below to tell pixels inside the text block from those outside.
    TextGeometry label =
        text.Build("Windcharge 42", panelMin + glm::vec2(12, 46), {24, FontWeight::Bold, {0.1f, 0.1f, 0.2f, 1}});
    // Both frames run through the same code and differ only in the text, so any difference between
    // the two images belongs to it.
    auto draw = [&](bool withText) {
        target.Bind();
        renderer.BeginFrame(target.Size());
        auto camera = CameraView::LookAt({0, 4, 8}, {0, 0, 0}, 50, 320.0f / 180);
        renderer.SetScene(camera, Lighting{}, Fog{FogMode::Linear, {0.8f, 0.85f, 0.9f}, 5, 30}, SkyGradient{});
        renderer.DrawSky();
        renderer.Draw(PrimitiveShape::Plane, glm::scale(glm::mat4(1), {40, 1, 40}), Surface{{0.4f, 0.65f, 0.3f, 1}});
        renderer.Draw(PrimitiveShape::Box, glm::translate(glm::mat4(1), {0, 0.5f, 0}), Surface{{0.9f, 0.3f, 0.2f, 1}});
        UiRenderer& ui = renderer.BeginUi();
        ui.DrawRect(panelMin, panelSize, {1, 1, 0.9f, 0.8f});  // translucent: must not let the image show through
        if (withText) ui.DrawText(label);
        renderer.EndUi();
        return target.Read();
    };
    Image background = draw(false);
    Image shot = draw(true);

    testing_support::TempFolder folder;
    std::string path = folder.File("shot.png");
    WritePng(path, shot);
    int width = 0, height = 0, channels = 0;
    stbi_uc* loaded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(loaded, nullptr) << stbi_failure_reason();
    // The pixels are copied and the decoder's buffer is freed before the size checks, because a
    // failing ASSERT returns from the test at once and would leak it.
    std::vector<std::uint8_t> pixels(loaded, loaded + width * height * 4);
    stbi_image_free(loaded);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 180);
    // The decoder was asked for four channels, so its bytes have the same layout as the image read
    // back and can be compared directly.
    EXPECT_EQ(pixels, shot.rgba) << "the PNG holds exactly what was read back";

    std::set<std::uint32_t> colours;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::u8vec4 p = shot.At(x, y);
            ASSERT_EQ(p.w, 255) << "see-through pixel at " << x << "," << y;
            colours.insert(p.x << 16 | p.y << 8 | p.z);
        }
    EXPECT_GT(colours.size(), 50u) << "a scene, not a flat fill";

    // The text changes pixels inside its block and nowhere else. Rows from the top here. The
    // outlines are drawn unhinted, so a descender's soft edge may cover the pixel just below
    // the line box (DejaVu's 'g' reaches 5.7 px down, the box's descent is a whole 5).
    int changedInside = 0, changedOutside = 0;
    const float edge = 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Label bounds count from the bottom and image rows from the top, so the pixel's
            // centre is converted first: row 0 of 180 has its centre at 179.5.
            float upY = static_cast<float>(height - 1 - y) + 0.5f, fx = static_cast<float>(x) + 0.5f;
            bool inside = fx >= label.min.x - edge && fx <= label.max.x + edge && upY >= label.min.y - edge &&
                          upY <= label.max.y + edge;
            // One channel differing by more than 24 levels is enough; smaller differences do not
            // count as text.
            bool changed = glm::any(glm::greaterThan(
                glm::abs(glm::ivec4(shot.At(x, y)) - glm::ivec4(background.At(x, y))), glm::ivec4(24)));
            (inside ? changedInside : changedOutside) += changed ? 1 : 0;
        }
    glm::vec2 block = label.max - label.min;
    // Glyphs cover only part of their block, so 8 percent of its area is enough to show that they
    // were drawn.
    EXPECT_GT(changedInside, static_cast<int>(block.x * block.y * 0.08f)) << "the text shows";
    EXPECT_EQ(changedOutside, 0);
}

TEST_P(RendererTest, FogMixesTowardsItsColourByMode) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    auto camera = CameraView::LookAt({0, 0, 0}, {0, 0, -1}, 40, 1);
    // A red wall facing the camera, its front face 5 away.
    glm::mat4 wall = glm::scale(glm::translate(glm::mat4(1), {0, 0, -5.5f}), {20, 20, 1});
    for (const FogCase& c : FogCases) {
        SCOPED_TRACE(c.name);
        target.Bind();
        renderer.BeginFrame(Size);
        renderer.SetScene(camera, PlainLight(), c.fog, SkyGradient{});
        renderer.Draw(PrimitiveShape::Box, wall, Surface{{1, 0, 0, 1}});
        Image image = target.Read();
        // What fog takes from the red wall it gives back as blue, so the two channels sum to 1.
        // Linear fog, for example, leaves {0.5, 0, 0.5}.
        ExpectColourNear(image.At(Size.x / 2, Size.y / 2), {c.visibility, 0, 1 - c.visibility});
        // Near a corner the wall is as deep but farther along the pixel's ray: fog goes by distance.
        float slope = (4.5f / static_cast<float>(Size.x) * 2 - 1) * std::tan(glm::radians(20.0f));
        // Pixel 4's centre is at -0.906 of the half view, which times tan(20 degrees) gives a
        // slope of about -0.33 on both axes. The ray is then 5 * sqrt(1 + 2 * 0.109), about 5.52
        // long, and linear fog leaves 0.448 there instead of 0.5.
        float corner = VisibilityAt(c.fog, 5 * std::sqrt(1 + 2 * slope * slope));
        ExpectColourNear(image.At(4, 4), {corner, 0, 1 - corner});
    }
}

// The largest difference of any channel between two images of one size, in levels of 255.
int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    // The loop runs over the first image's bytes, so the second must be at least as large. Alpha
    // is compared along with the colours.
    for (std::size_t i = 0; i < a.rgba.size(); ++i) largest = std::max(largest, std::abs(a.rgba[i] - b.rgba[i]));
    return largest;
}

TEST_P(RendererTest, FogTakenAtTheVerticesMatchesThePixelsWhereItHolds) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    const GpuMesh& box = renderer.Mesh(PrimitiveShape::Box);
    const GpuMesh& plane = renderer.Mesh(PrimitiveShape::Plane);
    // The unit box's and plane's triangles reach about 0.75 from their centres to their corners.
    const float boxReach = std::sqrt(5.0f) / 3;
    struct Case {
        const char* name;
        Fog fog;
    };
    const Case cases[] = {{"linear", {FogMode::Linear, {0, 0, 1}, 0, 60}},
                          {"exponential", {FogMode::Exponential, {0, 0, 1}, 0, 0, 0.03f}},
                          {"exponential_squared", {FogMode::ExponentialSquared, {0, 0, 1}, 0, 0, 0.03f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only perVertex differs between the two renderings compared, so a difference can come
        // only from where the fog is worked out.
        auto render = [&](const GpuMesh& mesh, const MeshInstance& instance, bool perVertex) {
            target.Bind();
            renderer.BeginFrame(Size);
            renderer.SetScene(CameraView::LookAt({0, 2, 0}, {0, 1, -30}, 40, 1), PlainLight(), c.fog, SkyGradient{});
            renderer.DrawInstances(mesh, {&instance, 1}, true, perVertex);
            return target.Read();
        };
        // A turned box 2 across, 29 away: small triangles, seen from afar.
        glm::mat4 model =
            glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, 1, -30}), 0.6f, {0, 1, 0}), glm::vec3(2));
        MeshInstance far = Renderer::InstanceOf(model, Surface{{1, 0.8f, 0.2f, 1}});
        // The model's scale of 2 doubles the reach to about 1.49, which is small beside a distance
        // of 28.5, so the renderer has to accept fog at the vertices here.
        ASSERT_TRUE(renderer.FogHoldsPerVertex(boxReach * 2, 28.5f));
        Image exact = render(box, far, false);
        EXPECT_LE(LargestDifference(render(box, far, true), exact), 1);
        glm::u8vec4 centre = exact.At(Size.x / 2, Size.y / 2);
        EXPECT_GT(centre.z, 30) << "the box is in the fog";
        EXPECT_GT(centre.x, 30) << "and still shows";

        // The ground under the eye: two triangles a hundred across, from right above them.
        MeshInstance ground =
            Renderer::InstanceOf(glm::scale(glm::mat4(1), {100, 1, 100}), Surface{{1, 0.8f, 0.2f, 1}});
        // Here the reach is about 75 with the eye only 2 away. The plane's corners lie about 71
        // off, past the linear fog's end at 60, while the ground below the eye should keep almost
        // all its colour; blending between corners cannot reproduce that.
        EXPECT_FALSE(renderer.FogHoldsPerVertex(boxReach * 100, 2.0f));
        EXPECT_GT(LargestDifference(render(plane, ground, true), render(plane, ground, false)), 1);
    }
}

TEST_P(RendererTest, GroundNearerThanTheFogSkipsItAndLooksTheSame) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    MeshInstance ground = Renderer::InstanceOf(glm::scale(glm::mat4(1), {400, 1, 400}), Surface{{0.3f, 0.7f, 0.3f, 1}});
    const GpuMesh& plane = renderer.Mesh(PrimitiveShape::Plane);
    struct Case {
        const char* name;
        Fog fog;
        glm::vec3 eye;
        // Whether at least one row of the picture, and whether all of its rows, should be reported
        // clear of fog.
        bool someClear, allClear;
    };
    // From a height of 3, ground is closer than 12 out to sqrt(144 - 9), about 11.6, so the first
    // case has clear rows below and fogged ones above. With a start of 1 even the nearest ground
    // is already in fog, and exponential fog has no clear distance at all.
    const Case cases[] = {
        {"towards_the_horizon", {FogMode::Linear, {0, 0, 1}, 12, 40}, {0, 3, 0}, true, false},
        {"fog_too_near", {FogMode::Linear, {0, 0, 1}, 1, 40}, {0, 3, 0}, false, false},
        {"exponential", {FogMode::Exponential, {0, 0, 1}, 12, 40, 0.05f}, {0, 3, 0}, false, false},
        {"under_the_ground", {FogMode::Linear, {0, 0, 1}, 12, 40}, {0, -3, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto render = [&](bool asGround) {
            target.Bind();
            renderer.BeginFrame(Size);
            renderer.SetScene(CameraView::LookAt(c.eye, c.eye + glm::vec3(0, -0.3f, -1), 50, 1), PlainLight(), c.fog,
                              SkyGradient{});
            if (asGround)
                renderer.DrawGround(plane, {&ground, 1}, 0);
            else
                renderer.DrawInstances(plane, {&ground, 1});
            return target.Read();
        };
        Image fogged = render(false);
        Image split = render(true);
        // The row count depends on the scene set last. Both renderings set the same one, so it can
        // be asked for after either.
        int clear = renderer.GroundClearRows(0);
        EXPECT_EQ(clear > 0, c.someClear) << clear << " rows";
        EXPECT_EQ(clear >= Size.y, c.allClear) << clear << " rows";
        // Skipping the fog must not be visible, so the seam between clear and fogged rows may be
        // off by one level of rounding at most.
        EXPECT_LE(LargestDifference(split, fogged), 1);
    }
}

TEST_P(RendererTest, FogReachesPastTheLinearStartAndAnywhereByTheExponentialLaws) {
    Renderer renderer(GetParam());
    auto camera = CameraView::LookAt({0, 0, 0}, {0, 0, -1}, 40, 1);
    struct Case {
        FogMode mode;
        float distance;
        bool reaches;
    };
    // The fog starts at 10, and the linear distances sit just either side of it. The exponential
    // laws have no start: at 0.1 they still leave 0.99 or more of the colour, yet the fog counts
    // as reaching.
    const Case cases[] = {{FogMode::Off, 1000, false},
                          {FogMode::Linear, 9.99f, false},
                          {FogMode::Linear, 10.01f, true},
                          {FogMode::Exponential, 0.1f, true},
                          {FogMode::ExponentialSquared, 0.1f, true}};
    for (const Case& c : cases) {
        // No frame is begun, as the answer comes from the scene's fog settings and not from
        // pixels.
        renderer.SetScene(camera, PlainLight(), Fog{c.mode, {0, 0, 1}, 10, 30, 0.1f}, SkyGradient{});
        EXPECT_EQ(renderer.FogReaches(c.distance), c.reaches)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST_P(RendererTest, OpaqueMeshesKeepTheSceneOpaqueAndSeeThroughOnesBlendByTheirVertices) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    MeshData faint = Primitives::Make(PrimitiveShape::Plane);
    // The vertices carry both a tint and an alpha below 1, so the opaque case shows that vertex
    // alpha alone does not make a surface see-through.
    for (Vertex& v : faint.vertices) v.colour = {0.5f, 1, 1, 0.4f};
    GpuMesh mesh(faint);
    struct Case {
        const char* name;
        float surfaceAlpha;
        glm::vec3 colour;
        int alpha;
    };
    // Over black: a see-through surface keeps 1 - a of it, a = the vertices' alpha times its own.
    const Case cases[] = {{"opaque", 1, {0.5f, 0.8f, 0.2f}, 255}, {"see_through", 0.5f, {0.1f, 0.16f, 0.04f}, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target.Bind();
        renderer.BeginFrame(Size);
        // The eye stands 0.01 off the vertical, because a look-at matrix with a vertical up axis
        // has no sideways direction when the view runs straight down.
        renderer.SetScene(CameraView::LookAt({0, 5, 0.01f}, {0, 0, 0}, 40, 1), PlainLight(), Fog{}, SkyGradient{});
        MeshInstance instance =
            Renderer::InstanceOf(glm::scale(glm::mat4(1), {20, 1, 20}), Surface{{1, 0.8f, 0.2f, c.surfaceAlpha}});
        renderer.DrawInstances(mesh, {&instance, 1});
        glm::u8vec4 centre = target.Read().At(Size.x / 2, Size.y / 2);
        // The opaque colour is tint times surface: 0.5 * 1, 1 * 0.8 and 1 * 0.2. For the
        // see-through case a is 0.4 * 0.5 = 0.2, which scales that colour to {0.1, 0.16, 0.04}
        // over black.
        ExpectColourNear(centre, c.colour);
        EXPECT_EQ(centre.w, c.alpha);
    }
}

TEST_P(RendererTest, ProfilingCountsTheFragmentsAPassShadesAndTheSamplesThatPass) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    renderer.SetProfiling(true, false, true);
    target.Bind();
    renderer.BeginFrame(Size);
    renderer.SetScene(CameraView::LookAt({0, 5, 0.01f}, {0, 0, 0}, 40, 1), PlainLight(), Fog{}, SkyGradient{});
    glm::mat4 wide = glm::scale(glm::mat4(1), {40, 1, 40});
    renderer.Draw(PrimitiveShape::Plane, wide, Surface{});
    // A mark closes the stretch of draws before it and books them under the given pass. The passes
    // serve only as two separate counters here; no sky is drawn.
    renderer.Mark(RenderPass::Opaque);
    // The same ground again, and once more below it: shaded both times, passing only the first.
    renderer.Draw(PrimitiveShape::Plane, wide, Surface{});
    renderer.Draw(PrimitiveShape::Plane, glm::translate(glm::mat4(1), {0, -1, 0}) * wide, Surface{});
    renderer.Mark(RenderPass::Sky);
    const FrameSplit& split = renderer.Split();
    auto opaque = static_cast<std::size_t>(RenderPass::Opaque), sky = static_cast<std::size_t>(RenderPass::Sky);
    // A driver without this counter reports zero, which says nothing about the renderer, so the
    // test is skipped and not failed.
    if (split.fragmentsShaded[opaque] == 0) GTEST_SKIP() << "the driver counts no fragments";
    // A software rasteriser may shade small blocks of pixels whole, so the blocks along the
    // edge between the plane's two triangles count for both.
    const double pixels = Size.x * Size.y;
    EXPECT_GE(split.fragmentsShaded[opaque], pixels);
    EXPECT_LE(split.fragmentsShaded[opaque], pixels * 1.1);
    // The plane fills the view, so every one of the 96 * 96 = 9216 pixels passes exactly once.
    EXPECT_EQ(split.samplesPassed[opaque], pixels);
    // Two draws are booked here, so at least 18432 fragments are shaded. Only one draw's worth
    // passes, because the lower plane lies behind the ground already in the depth buffer.
    EXPECT_GE(split.fragmentsShaded[sky], 2 * pixels);
    EXPECT_LE(split.fragmentsShaded[sky], 2 * pixels * 1.1);
    EXPECT_EQ(split.samplesPassed[sky], pixels);
}

TEST_P(RendererTest, AmbientModesAndTheSunLightATopFace) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    // The camera aims at the middle of the slab's top, at y 0.5, so the centre pixel shows that
    // face and no side.
    auto camera = CameraView::LookAt({0, 6, 4}, {0, 0.5f, 0}, 40, 1);
    glm::mat4 slab = glm::scale(glm::mat4(1), {12, 1, 12});
    for (const AmbientCase& c : AmbientCases()) {
        SCOPED_TRACE(c.name);
        target.Bind();
        renderer.BeginFrame(Size);
        renderer.SetScene(camera, c.lighting, Fog{}, c.sky);
        renderer.Draw(PrimitiveShape::Box, slab, Surface{});
        ExpectColourNear(target.Read().At(Size.x / 2, Size.y / 2), c.topFace);
    }
}

// The sun and the sky light a face by where it faces in the world: a mirrored or stretched
// slab's top looks as the plain one's does.
TEST_P(RendererTest, AMirroredOrStretchedSlabsTopIsLitAsThePlainOnes) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    auto camera = CameraView::LookAt({0, 6, 4}, {0, 0.5f, 0}, 40, 1);
    const AmbientCase light = AmbientCases()[1];  // the sky's colour above, the ground's below
    auto top = [&](const glm::mat4& slab) {
        target.Bind();
        renderer.BeginFrame(Size);
        renderer.SetScene(camera, light.lighting, Fog{}, light.sky);
        renderer.Draw(PrimitiveShape::Box, slab, Surface{});
        return target.Read().At(Size.x / 2, Size.y / 2);
    };
    glm::u8vec4 plain = top(glm::scale(glm::mat4(1), {12, 1, 12}));
    ExpectColourNear(plain, light.topFace);  // a normal turned down would show the ground's blue
    // A single negative factor mirrors the slab and reverses the winding of its triangles, which
    // could cull the top or turn its normal. The last scale has no mirroring and tests uneven
    // stretching alone.
    for (const glm::vec3& scale : {glm::vec3(-12, 1, 12), glm::vec3(12, 0.5f, -12), glm::vec3(30, 1.5f, 6)}) {
        SCOPED_TRACE(scale.x);
        glm::u8vec4 got = top(glm::scale(glm::mat4(1), scale));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], plain[c], 1) << "channel " << c;
    }
}

TEST_P(RendererTest, TheStationBodyGlowsUpToItsFillHeight) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    auto camera = CameraView::LookAt({0, 0, 5}, {0, 0, 0}, 50, 1);
    glm::mat4 body = glm::scale(glm::mat4(1), {1.5f, 3, 1.5f});
    auto shoot = [&](float fillHeight) {
        target.Bind();
        renderer.BeginFrame(Size, {0.2f, 0.2f, 0.2f});
        renderer.SetScene(camera, Lighting{}, Fog{}, SkyGradient{});
        Surface surface{{0.8f, 0.8f, 0.8f, 1}};
        surface.fillHeight = fillHeight;
        surface.fillColour = {1, 0, 1, 1};
        renderer.Draw(PrimitiveShape::Cylinder, body, surface);
        return target.Read();
    };
    // Fill height is measured in the unit mesh, from -0.5 at the bottom to 0.5 at the top, not in
    // the scaled body's units; 0 is therefore half full.
    Image empty = shoot(-0.5f), half = shoot(0), full = shoot(0.5f);
    EXPECT_EQ(CountPixels(empty, Magenta), 0);
    int halfGlow = CountPixels(half, Magenta), fullGlow = CountPixels(full, Magenta);
    EXPECT_GT(fullGlow, 1000);
    // Perspective and the visible end of the cylinder keep the half from being exact, so it may
    // miss by an eighth of the full glow.
    EXPECT_NEAR(halfGlow, fullGlow / 2.0, fullGlow / 8.0);
    // The glow fills from the bottom: a quarter of the way up glows at half, three quarters does not.
    EXPECT_TRUE(
        Magenta(half.At(PixelOf(camera, {0, -0.75f, 0.75f}, Size).x, PixelOf(camera, {0, -0.75f, 0.75f}, Size).y)));
    // The body is 3 tall and 0.75 in radius, so y 0.75 is three quarters of the way up and z 0.75
    // lies on the side facing the camera.
    glm::ivec2 high = PixelOf(camera, {0, 0.75f, 0.75f}, Size);
    EXPECT_FALSE(Magenta(half.At(high.x, high.y)));
    EXPECT_TRUE(Magenta(full.At(high.x, high.y)));
}

TEST_P(RendererTest, TheChargeRingFillsItsTurnFromPlusZTowardsPlusX) {
    Renderer renderer(GetParam());
    Framebuffer target(Size);
    auto camera = CameraView::LookAt({0, 6, 3}, {0, 0, 0}, 50, 1);
    glm::mat4 model = glm::scale(glm::mat4(1), {4, 1, 4});
    target.Bind();
    renderer.BeginFrame(Size);
    renderer.SetScene(camera, Lighting{}, Fog{}, SkyGradient{});
    // A fill of 0.25 covers 90 degrees in green and leaves the rest of the turn red.
    renderer.DrawRing(model, RingFill{0.25f, {0, 1, 0, 1}, {1, 0, 0, 1}});
    Image image = target.Read();
    auto colourAt = [&](float degrees) {
        // Sine goes to x and cosine to z, so 0 degrees is plus Z and 90 is plus X. The ring is
        // scaled to an outer radius of 2, and 1.4 has to fall inside its band.
        float radians = glm::radians(degrees), r = 1.4f;
        glm::ivec2 p = PixelOf(camera, {std::sin(radians) * r, 0, std::cos(radians) * r}, Size);
        return Rgb(image.At(p.x, p.y));
    };
    // The angles keep at least 20 degrees away from both ends of the fill, where a sample rounded
    // to a whole pixel could land on the other colour.
    for (float filled : {20.0f, 45.0f, 70.0f}) EXPECT_GT(colourAt(filled).y, 0.9f) << filled << " degrees";
    for (float empty : {110.0f, 180.0f, 270.0f, 340.0f}) EXPECT_GT(colourAt(empty).x, 0.9f) << empty << " degrees";
}

// A 2x2-pixel white square in the scene, wherever the scene is drawn (into the frame
// itself, or into a target of its own brought over at the same size, scaled up, or with
// its edges smoothed): in the frame it sits where the scene's pixels map to, with the same
// light in all, on black.
TEST_P(RendererTest, TheSceneBroughtOntoTheFrameLinesUpWithIt) {
    struct Case {
        const char* name;
        RenderQuality quality;
        Framebuffer::Attachments frame;
    };
    RenderQuality half = RenderQuality::Low();
    half.resolutionScale = 0.5f;
    // With one sample there is no multisampling, so the edges are left to the smoothing pass this
    // case is about.
    RenderQuality smoothed = RenderQuality::High();
    smoothed.samples = 1;
    smoothed.shadows = false;
    const Case cases[] = {
        {"drawn into the frame", RenderQuality::Low(), Framebuffer::Attachments::ColourAndDepth},
        {"same size, a frame with no depth", RenderQuality::Low(), Framebuffer::Attachments::Colour},
        {"half size", half, Framebuffer::Attachments::Colour},
        {"smoothed", smoothed, Framebuffer::Attachments::Colour},
        {"smoothed, a frame with depth", smoothed, Framebuffer::Attachments::ColourAndDepth},
    };
    // Unequal sides reveal a mix-up of width and height that a square frame would hide.
    const glm::ivec2 frameSize{160, 96};
    Renderer renderer(GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framebuffer target(frameSize, 1, c.frame);
        target.Bind();
        // Quality is set before the frame begins, and the scene's size is read only afterwards,
        // since it follows from the quality's resolution scale.
        renderer.SetQuality(c.quality);
        renderer.BeginFrame(frameSize);
        // One unit a scene pixel, the square's corner on a pixel corner.
        glm::vec2 scene = glm::vec2(renderer.SceneSize());
        CameraView camera;
        camera.projection = glm::ortho(0.0f, scene.x, 0.0f, scene.y, -10.0f, 10.0f);
        renderer.SetScene(camera, PlainLight(), Fog{}, SkyGradient{});
        // Rounding down and adding 1 gives a whole number, so the square covers exactly 2 x 2
        // scene pixels. A 160 x 96 scene puts it at (65, 58), an 80 x 48 one at (33, 29).
        const glm::vec2 centre = glm::floor(scene * glm::vec2(0.4f, 0.6f)) + 1.0f;
        renderer.Draw(PrimitiveShape::Box, glm::scale(glm::translate(glm::mat4(1), glm::vec3(centre, 0)), glm::vec3(2)),
                      Surface{});
        // Nothing is drawn in this UI pass, but a scene with a target of its own has to be brought
        // onto the frame before the read.
        renderer.BeginUi();
        renderer.EndUi();
        Image image = target.Read();

        double light = 0;
        glm::dvec2 moment{0};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                double l = image.At(x, y).x / 255.0;
                light += l;
                // Each pixel's centre is weighted by its light, so dividing by the total gives the
                // square's centre to a fraction of a pixel, even with blurred edges.
                moment += l * glm::dvec2(x + 0.5, image.height - y - 0.5);  // from the bottom left
            }
        // Smoothing samples half a scene pixel up and right of each pixel's centre.
        bool smoothing = c.quality.smoothEdges && !renderer.Multisampling();
        glm::dvec2 perScenePixel = glm::dvec2(frameSize) / glm::dvec2(scene);
        // At half size a scene pixel is 2 frame pixels wide, so (33, 29) is expected at (66, 58).
        // Smoothing at full size moves (65, 58) to (64.5, 57.5).
        glm::dvec2 expected = (glm::dvec2(centre) - (smoothing ? 0.5 : 0.0)) * perScenePixel;
        ASSERT_GT(light, 0) << "the square shows";
        EXPECT_NEAR(moment.x / light, expected.x, 0.25);
        EXPECT_NEAR(moment.y / light, expected.y, 0.25);
        // The square's 4 scene pixels become 16 frame pixels at half size. Scaling and smoothing
        // may spread the light but may lose or add no more than a tenth.
        EXPECT_NEAR(light, 4 * perScenePixel.x * perScenePixel.y, 0.1 * light) << "as much light as the square's";
    }
}

// The present copies the scene's alpha as it is: every kind of draw leaves it at 1.
TEST_P(RendererTest, AFrameOfEveryKindOfDrawStaysOpaqueWhereTheSceneIsBroughtOver) {
    Renderer renderer(GetParam());
    RenderQuality smoothed = RenderQuality::High();
    smoothed.samples = 1;
    renderer.SetQuality(smoothed);
    Framebuffer target(Size, 1, Framebuffer::Attachments::Colour);
    // Two triangles form a unit quad whose colour has an alpha of 0.5, so a blend that wrote its
    // own alpha would leave the frame below 1.
    const ParticleVertex quad[6] = {
        {{0, 0, 0}, {-1, -1}, {1, 0.5f, 0, 0.5f}}, {{1, 0, 0}, {1, -1}, {1, 0.5f, 0, 0.5f}},
        {{1, 1, 0}, {1, 1}, {1, 0.5f, 0, 0.5f}},   {{0, 0, 0}, {-1, -1}, {1, 0.5f, 0, 0.5f}},
        {{1, 1, 0}, {1, 1}, {1, 0.5f, 0, 0.5f}},   {{0, 1, 0}, {-1, 1}, {1, 0.5f, 0, 0.5f}}};
    target.Bind();
    renderer.BeginFrame(Size);
    renderer.SetScene(CameraView::LookAt({0, 2, 4}, {0, 0, 0}, 60, 1), Lighting{}, Fog{FogMode::Linear}, SkyGradient{});
    // The shadow pass is finished before the first surface is drawn, so that its result is ready
    // for them.
    renderer.BeginShadows(glm::ortho(-4.0f, 4.0f, -4.0f, 4.0f, -10.0f, 10.0f));
    renderer.DrawShadowCaster(renderer.Mesh(PrimitiveShape::Box), glm::mat4(1));
    renderer.EndShadows();
    renderer.Draw(PrimitiveShape::Plane, glm::scale(glm::mat4(1), {6, 1, 6}), Surface{});
    renderer.Draw(PrimitiveShape::Box, glm::mat4(1), Surface{{0.9f, 0.3f, 0.2f, 1}});
    // The opaque ground and box come before the sky, and the blended draws follow it, so that they
    // have a finished background to mix with.
    renderer.DrawSkyBehind();
    renderer.DrawContactShadow({0, 0, 0}, {1, 1}, 0.8f);
    renderer.Draw(PrimitiveShape::Box, glm::translate(glm::mat4(1), {1, 0.5f, 1}), Surface{{0.2f, 0.4f, 1, 0.3f}});
    renderer.DrawRing(glm::mat4(1), RingFill{0.5f});
    renderer.DrawParticles(quad, true, true);
    renderer.DrawParticles(quad, false, false);
    renderer.BeginUi().DrawRect({2, 2}, {40, 40}, {1, 1, 1, 0.3f});
    renderer.EndUi();
    // These particles come after the UI has ended, so this draw lands on the finished frame and
    // must keep its alpha as well.
    renderer.DrawParticles(quad, false, false, true);
    Image image = target.Read();
    int seeThrough = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) seeThrough += image.At(x, y).w != 255 ? 1 : 0;
    EXPECT_EQ(seeThrough, 0);
}

// Without this line the parameterised tests above would have no API to run with.
INSTANTIATE_TEST_SUITE_P(Apis, RendererTest, WC_BOTH_GRAPHICS_APIS);
