// WorldRendererGl: the GL front end's world renderer on a headless context of the
// parameter's API, and a frame of a world read back from an offscreen target.
#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "platform/gl/Framebuffer.h"
#include "platform/image/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/text/FontCache.h"
#include "support/HeadlessGl.h"

namespace testing_support {

class WorldRendererGlTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        if (IsSkipped()) return;
        gpu = std::make_unique<platform::Renderer>(GetParam());
        renderer = std::make_unique<platform::WorldRenderer>(*gpu, fonts);
    }

    // Draws `world` on a screen of `size` and reads the pixels back.
    platform::Image Render(engine::World& world, glm::ivec2 size) {
        platform::Framebuffer target(size);
        engine::Screen::SetSize(world, size);
        target.Bind();
        renderer->Draw(world, size);
        return target.Read();
    }

    platform::FontCache fonts;
    std::unique_ptr<platform::Renderer> gpu;
    std::unique_ptr<platform::WorldRenderer> renderer;
};

}  // namespace testing_support
