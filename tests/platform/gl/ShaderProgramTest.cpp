/*
 * Runs the renderer's shaders on a real GL context and feeds ShaderProgram sources that must fail.
 * The suite's parameter is the graphics API, handed to Renderer or ShaderProgram, so each test
 * body runs once per API. The drawing tests look at no pixels: they take frames through their
 * calls in order and then ask for GL errors, so passing means that the shaders built and the calls
 * were accepted. The test of broken shaders reads the exception's text instead.
 */
#include "platform/gl/ShaderProgram.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/Framebuffer.h"
#include "platform/gl/GlCheck.h"
#include "platform/render/Renderer.h"
#include "support/HeadlessGl.h"

using namespace platform;

namespace {

class ShaderProgramTest : public testing_support::HeadlessGlTest {};

// There is no #version line here, though in, out and layout need one, so ShaderProgram has to
// supply it for the API in use.
const char* const PassVertex = R"(
layout(location = 0) in vec3 aPosition;
out vec3 vColour;
void main() { vColour = aPosition; gl_Position = vec4(aPosition, 1.0); }
)";
const char* const PassFragment = R"(
in vec3 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour, 1.0); }
)";

// One row is one fault. Where a single stage is broken the other is sound, so the message can only
// blame the right one.
struct BrokenShader {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* stage;  // what the message must say failed
};

// In order: a missing semicolon, an unclosed bracket, an undeclared name, and a pair that compiles
// stage by stage but declares uShared as float in one and vec3 in the other, which only linking
// can notice.
const BrokenShader BrokenShaders[] = {
    {"vertex_syntax", "void main() { gl_Position = vec4(1.0) }", PassFragment, "vertex shader does not compile"},
    {"fragment_syntax", PassVertex, "out vec4 fragColour;\nvoid main() { fragColour = vec4(1.0 }",
     "fragment shader does not compile"},
    {"fragment_undeclared", PassVertex, "out vec4 fragColour;\nvoid main() { fragColour = missingColour; }",
     "fragment shader does not compile"},
    {"uniform_types_disagree",
     "layout(location = 0) in vec3 aPosition;\nuniform float uShared;\nvoid main() { gl_Position = vec4(aPosition * "
     "uShared, 1.0); }",
     "uniform vec3 uShared;\nout vec4 fragColour;\nvoid main() { fragColour = vec4(uShared, 1.0); }", "does not link"},
};

}  // namespace

TEST_P(ShaderProgramTest, EveryRendererShaderCompilesAndDraws) {
    Renderer renderer(GetParam());
    renderer.BeginFrame({32, 32});
    renderer.SetScene(CameraView::LookAt({0, 2, 4}, {0, 0, 0}, 60, 1), Lighting{}, Fog{FogMode::Linear}, SkyGradient{});
    renderer.DrawSky();
    renderer.Draw(PrimitiveShape::Box, glm::mat4(1), Surface{});
    renderer.DrawRing(glm::mat4(1), RingFill{0.5f});
    renderer.BeginUi().DrawRect({2, 2}, {10, 10}, {1, 0, 0, 0.5f});
    renderer.EndUi();
    EXPECT_NO_THROW(ThrowOnGlError("a frame of every shader"));
}

// Every variant of the lit shader (fog mode, glow, shadows), the shadow map, contact
// shadows, particles and the smoothing pass, at each quality.
TEST_P(ShaderProgramTest, EveryShaderVariantCompilesAndDraws) {
    Renderer renderer(GetParam());
    // Two variations on the presets: High with a single sample, so without multisampling, and Low
    // at half scale, which asks for 16 pixels across a 32 pixel target.
    RenderQuality post = RenderQuality::High();
    post.samples = 1;
    RenderQuality scaled = RenderQuality::Low();
    scaled.resolutionScale = 0.5f;
    // A unit square as two triangles with no index buffer, so two corners appear twice. The second
    // pair of each vertex runs from -1 to 1 across the square.
    const ParticleVertex quad[6] = {{{0, 0, 0}, {-1, -1}}, {{1, 0, 0}, {1, -1}}, {{1, 1, 0}, {1, 1}},
                                    {{0, 0, 0}, {-1, -1}}, {{1, 1, 0}, {1, 1}},  {{0, 1, 0}, {-1, 1}}};
    // Four qualities by four fog modes make 16 frames on one renderer, so changing settings
    // between frames is exercised too.
    for (const RenderQuality& quality : {RenderQuality::Low(), RenderQuality::High(), post, scaled})
        for (FogMode fog : {FogMode::Off, FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}) {
            SCOPED_TRACE(static_cast<int>(fog));
            Framebuffer target({32, 32});
            target.Bind();
            renderer.SetQuality(quality);
            renderer.BeginFrame(target.Size());
            renderer.SetScene(CameraView::LookAt({0, 2, 4}, {0, 0, 0}, 60, 1), Lighting{}, Fog{fog}, SkyGradient{});
            // The shadow map is filled after the scene is set and before anything is drawn with
            // it. The orthographic box is 8 wide and 20 deep around the origin, where the caster
            // stands.
            if (quality.shadows) {
                renderer.BeginShadows(glm::ortho(-4.0f, 4.0f, -4.0f, 4.0f, -10.0f, 10.0f));
                renderer.DrawShadowCaster(renderer.Mesh(PrimitiveShape::Box), glm::mat4(1));
                renderer.EndShadows();
            }
            Surface glowing;
            glowing.fillHeight = 0;
            renderer.Draw(PrimitiveShape::Box, glm::mat4(1), Surface{});
            renderer.Draw(PrimitiveShape::Box, glm::mat4(1), glowing);
            // The sky follows the opaque boxes and precedes the half-transparent one, because
            // blending needs its background to be there already.
            renderer.DrawSkyBehind();
            renderer.DrawContactShadow({0, 0, 0}, {1, 1}, 0.5f);
            renderer.Draw(PrimitiveShape::Box, glm::mat4(1), Surface{{1, 1, 1, 0.5f}});
            renderer.DrawRing(glm::mat4(1), RingFill{0.5f});
            renderer.DrawParticles(quad, true, true);
            renderer.DrawParticles(quad, false, false);
            renderer.BeginUi().DrawRect({2, 2}, {10, 10}, {1, 0, 0, 0.5f});
            renderer.EndUi();
            // The only draw with the fourth argument set, made after the UI has ended, so
            // particles have to work at that point of the frame as well.
            renderer.DrawParticles(quad, false, false, true);
            EXPECT_NO_THROW(ThrowOnGlError("a frame of every variant"));
            EXPECT_EQ(renderer.ShadowsOn(), quality.shadows);
        }
}

TEST_P(ShaderProgramTest, BrokenShadersThrowWithTheDriversInfoLog) {
    for (const BrokenShader& broken : BrokenShaders) {
        SCOPED_TRACE(broken.name);
        try {
            ShaderProgram program(broken.name, GetParam(), broken.vertex, broken.fragment);
            ADD_FAILURE() << "no exception";
        } catch (const ShaderError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(std::string("shader '") + broken.name + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(broken.stage), std::string::npos) << message;
            // The driver's own words follow the first line.
            std::string log = message.substr(message.find('\n') + 1);
            // More than ten characters rules out an empty or token log, and the next check rules
            // out the placeholder text.
            EXPECT_GT(log.size(), 10u) << message;
            EXPECT_EQ(log.find("(no info log)"), std::string::npos) << message;
        }
    }
    // The control case: the unbroken pair must build, which shows that the failures above come
    // from the faults planted in the sources.
    EXPECT_NO_THROW(ShaderProgram("pass", GetParam(), PassVertex, PassFragment));
}

INSTANTIATE_TEST_SUITE_P(Apis, ShaderProgramTest, WC_BOTH_GRAPHICS_APIS);
