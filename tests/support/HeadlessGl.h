// HeadlessGl: an OpenGL context for tests on SDL's offscreen video driver (no display
// needed). A machine that cannot make one skips the test with the reason, never fails it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/PlatformError.h"
#include "platform/window/Window.h"

namespace testing_support {

inline std::unique_ptr<platform::Window> OpenHeadlessGl(platform::GraphicsApi api, std::string& whyNot) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // before SDL starts
    platform::WindowOptions options;
    options.headless = true;
    options.size = {64, 64};
    options.api = api;
    options.vsync = false;
    engine::LogCapture quiet;  // the driver report is noise in test output
    try {
        return std::make_unique<platform::Window>(options);
    } catch (const platform::PlatformError& e) {
        whyNot = std::string("no headless ") + platform::ApiName(api) + " context: " + e.what();
        return nullptr;
    }
}

// A test with a headless GL context of the parameter's API.
class HeadlessGlTest : public ::testing::TestWithParam<platform::GraphicsApi> {
protected:
    void SetUp() override { Open(GetParam()); }
    void Open(platform::GraphicsApi api) {
        std::string whyNot;
        window = OpenHeadlessGl(api, whyNot);
        if (!window) GTEST_SKIP() << whyNot;
    }
    std::unique_ptr<platform::Window> window;
};

// The same, always OpenGL 3.3 core.
class HeadlessGl33Test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        window = OpenHeadlessGl(platform::GraphicsApi::OpenGl33, whyNot);
        if (!window) GTEST_SKIP() << whyNot;
    }
    std::unique_ptr<platform::Window> window;
};

inline std::string ApiTestName(const ::testing::TestParamInfo<platform::GraphicsApi>& info) {
    return info.param == platform::GraphicsApi::OpenGl33 ? "Gl33" : "Gles30";
}

}  // namespace testing_support

#define WC_BOTH_GRAPHICS_APIS \
    ::testing::Values(platform::GraphicsApi::OpenGl33, platform::GraphicsApi::OpenGlEs30), testing_support::ApiTestName
