#include "platform/gl/ShaderProgram.h"

#include <gtest/gtest.h>

#include "platform/gl/GlCheck.h"
#include "platform/render/Renderer.h"
#include "support/HeadlessGl.h"

using namespace platform;

namespace {

class ShaderProgramTest : public testing_support::HeadlessGlTest {};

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

struct BrokenShader {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* stage;  // what the message must say failed
};

const BrokenShader BrokenShaders[] = {
    {"vertex_syntax", "void main() { gl_Position = vec4(1.0) }", PassFragment, "vertex shader does not compile"},
    {"fragment_syntax", PassVertex, "out vec4 fragColour;\nvoid main() { fragColour = vec4(1.0 }", "fragment shader does not compile"},
    {"fragment_undeclared", PassVertex, "out vec4 fragColour;\nvoid main() { fragColour = missingColour; }",
     "fragment shader does not compile"},
    {"uniform_types_disagree",
     "layout(location = 0) in vec3 aPosition;\nuniform float uShared;\nvoid main() { gl_Position = vec4(aPosition * uShared, 1.0); }",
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
            EXPECT_GT(log.size(), 10u) << message;
            EXPECT_EQ(log.find("(no info log)"), std::string::npos) << message;
        }
    }
    EXPECT_NO_THROW(ShaderProgram("pass", GetParam(), PassVertex, PassFragment));
}

INSTANTIATE_TEST_SUITE_P(Apis, ShaderProgramTest, WC_BOTH_GRAPHICS_APIS);
