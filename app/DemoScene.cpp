/*
 * Draws a fixed scene through the renderer anew each frame, first the world and then the UI over
 * it. The animation is computed from _time, which Update advances, so two draws without an Update
 * between them show the same poses. OnTouch, SetStatus and ToggleConsole only store state that
 * DrawUi reads later. World parts are primitives placed by matrices, while UI positions are pixels
 * counted up from the bottom left corner.
 */
#include "DemoScene.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

using namespace platform;

namespace {

const glm::vec3 Up{0, 1, 0};

// The matrices apply right to left: scale, then yaw, then translation. The scale therefore follows
// the object's own axes, and `at` is not itself scaled or turned.
glm::mat4 Place(glm::vec3 at, glm::vec3 scale, float yawDegrees = 0) {
    glm::mat4 m = glm::translate(glm::mat4(1), at);
    m = glm::rotate(m, glm::radians(yawDegrees), Up);
    return glm::scale(m, scale);
}

Surface Paint(glm::vec3 rgb) { return Surface{glm::vec4(rgb, 1)}; }

// 0 to 1 and back over `period` seconds.
float Wave(double time, double period) {
    // With a period of 6, time 0 gives 0, time 3 gives 1 (the cosine is -1) and time 6 gives 0
    // again.
    return static_cast<float>(0.5 - 0.5 * std::cos(time / period * 6.283185307));
}

}  // namespace

DemoScene::DemoScene(Renderer& renderer, FontCache& fonts) : _renderer(renderer), _text(fonts) {}

void DemoScene::OnTouch(const RawTouch& touch) {
    // Any kind but Up inserts or overwrites the position under the touch's id, so each finger has
    // one entry, holding its latest place.
    if (touch.kind == RawTouch::Up)
        _fingers.erase(touch.id);
    else
        _fingers[touch.id] = {touch.x, touch.y};
}

void DemoScene::Draw(glm::ivec2 viewport) {
    DrawWorld(viewport);
    DrawUi(viewport);
}

void DemoScene::DrawWorld(glm::ivec2 viewport) {
    SkyGradient sky{{0.30f, 0.52f, 0.85f}, {0.80f, 0.88f, 0.96f}, {0.62f, 0.70f, 0.62f}};
    Lighting lighting;
    lighting.sunDirection = {-0.5f, -1.0f, -0.6f};
    lighting.sunIntensity = 0.75f;
    lighting.ambientMode = AmbientMode::Trilight;
    lighting.skyColour = {0.42f, 0.47f, 0.56f};
    lighting.equatorColour = {0.36f, 0.38f, 0.42f};
    lighting.groundColour = {0.24f, 0.24f, 0.22f};
    // The fog ends in the sky's horizon colour, so the distant ground blends into the sky instead
    // of showing an edge.
    Fog fog{FogMode::Linear, sky.horizon, 18, 75, 0};

    // The max keeps a window of zero height from dividing by zero.
    float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1));
    auto camera = CameraView::LookAt({0, 10, 17}, {0.5f, 0.5f, -1}, 50, aspect);
    _renderer.BeginFrame(viewport, sky.horizon);
    _renderer.SetScene(camera, lighting, fog, sky);
    _renderer.DrawSky();

    _renderer.Draw(PrimitiveShape::Plane, Place({0, 0, -10}, {400, 1, 400}), Paint({0.40f, 0.62f, 0.30f}));
    // Centred at 0.02 and 0.04 high, the strip's top lies just above the ground plane, so the two
    // surfaces do not flicker through each other.
    _renderer.Draw(PrimitiveShape::Box, Place({0, 0.02f, 4.5f}, {26, 0.04f, 2.2f}), Paint({0.36f, 0.36f, 0.40f}));
    for (int i = 0; i < 3; ++i)
        DrawWindmill({-7.0f + 4.0f * static_cast<float>(i), 0, -1.5f}, static_cast<float>(i) * 0.7f);
    float fill = Wave(_time, 6);
    DrawStation({6.5f, 0, -0.5f}, fill);
    DrawCar({6.5f, 0, 4.5f}, Wave(_time, 4));
    DrawCar({-4.0f, 0, 4.5f}, 0.25f);
    const glm::vec3 trees[] = {{-12, 0, -8}, {-9, 0, -12}, {11, 0, -9}, {14, 0, -4}, {-15, 0, -2}, {3, 0, -14}, {9, 0, -20}, {-4, 0, -24}};
    // The heights repeat as 2.2, 2.6 and 3.0.
    for (std::size_t i = 0; i < std::size(trees); ++i) DrawTree(trees[i], 2.2f + 0.4f * static_cast<float>(i % 3));
}

void DemoScene::DrawWindmill(glm::vec3 at, float phase) {
    const glm::vec3 white{0.93f, 0.94f, 0.96f};
    _renderer.Draw(PrimitiveShape::Cylinder, Place(at + glm::vec3(0, 0.15f, 0), {1.4f, 0.3f, 1.4f}), Paint({0.55f, 0.55f, 0.6f}));
    _renderer.Draw(PrimitiveShape::Cylinder, Place(at + glm::vec3(0, 2.3f, 0), {0.45f, 4.3f, 0.45f}), Paint(white));
    glm::vec3 hub = at + glm::vec3(0, 4.5f, 0.35f);
    _renderer.Draw(PrimitiveShape::Box, Place(at + glm::vec3(0, 4.5f, 0), {0.6f, 0.55f, 1.0f}), Paint(white));
    _renderer.Draw(PrimitiveShape::Sphere, Place(hub + glm::vec3(0, 0, 0.2f), glm::vec3(0.45f)), Paint({0.95f, 0.55f, 0.2f}));
    // The rotor turns 90 degrees a second. DrawWorld passes phases 0, 0.7 and 1.4, which put the
    // three rotors 0, 42 and 84 degrees ahead, so they do not turn in step.
    float spin = static_cast<float>(_time) * 90.0f + phase * 60.0f;
    for (int blade = 0; blade < 3; ++blade) {
        glm::mat4 m = glm::translate(glm::mat4(1), hub + glm::vec3(0, 0, 0.3f));
        m = glm::rotate(m, glm::radians(spin + 120.0f * static_cast<float>(blade)), {0, 0, 1});
        // This lift applies before the turn above it. At half the blade's length of 2.2 it puts
        // the blade's inner end on the hub; without it the blade would spin about its own middle.
        m = glm::translate(m, {0, 1.1f, 0});
        _renderer.Draw(PrimitiveShape::Box, glm::scale(m, {0.28f, 2.2f, 0.06f}), Paint(white));
    }
}

void DemoScene::DrawStation(glm::vec3 at, float fill) {
    _renderer.Draw(PrimitiveShape::Box, Place(at + glm::vec3(0, 0.1f, 0), {3.2f, 0.2f, 3.2f}), Paint({0.6f, 0.6f, 0.64f}));
    Surface body = Paint({0.80f, 0.84f, 0.90f});
    // A fill of 0.25 gives -0.25, a quarter of the way up.
    body.fillHeight = -0.5f + fill;  // the body's object space runs from -0.5 to 0.5
    body.fillColour = {0.25f, 0.85f, 1.0f, 1.0f};
    _renderer.Draw(PrimitiveShape::Cylinder, Place(at + glm::vec3(0, 1.7f, 0), {1.7f, 3.0f, 1.7f}), body);
    _renderer.Draw(PrimitiveShape::Cone, Place(at + glm::vec3(0, 3.55f, 0), {2.0f, 0.7f, 2.0f}), Paint({0.3f, 0.32f, 0.38f}));
}

void DemoScene::DrawCar(glm::vec3 at, float charge) {
    _renderer.Draw(PrimitiveShape::Box, Place(at + glm::vec3(0, 0.55f, 0), {2.2f, 0.6f, 1.1f}), Paint({0.85f, 0.22f, 0.2f}));
    _renderer.Draw(PrimitiveShape::Box, Place(at + glm::vec3(-0.15f, 1.05f, 0), {1.2f, 0.45f, 1.0f}), Paint({0.75f, 0.85f, 0.95f}));
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.55f, 0.55f}) {
            glm::mat4 m = glm::translate(glm::mat4(1), at + glm::vec3(x, 0.3f, z));
            // The quarter turn about x lays the cylinder's axis along z, across the car, whose
            // long side is x. The centre height of 0.3 is half the wheel's 0.6 diameter, so the
            // wheel touches the ground.
            m = glm::rotate(m, glm::radians(90.0f), {1, 0, 0});
            _renderer.Draw(PrimitiveShape::Cylinder, glm::scale(m, {0.6f, 0.2f, 0.6f}), Paint({0.12f, 0.12f, 0.14f}));
        }
    RingFill ring;
    ring.fill = charge;
    _renderer.DrawRing(Place(at + glm::vec3(0, 1.9f, 0), {1.6f, 1, 1.6f}), ring);
}

void DemoScene::DrawTree(glm::vec3 at, float height) {
    _renderer.Draw(PrimitiveShape::Cylinder, Place(at + glm::vec3(0, 0.4f, 0), {0.3f, 0.8f, 0.3f}), Paint({0.45f, 0.3f, 0.18f}));
    // The trunk spans 0 to 0.8, and the cone's centre is half its height above that, so its base
    // rests on the trunk whatever the height.
    _renderer.Draw(PrimitiveShape::Cone, Place(at + glm::vec3(0, 0.8f + height * 0.5f, 0), {1.6f, height, 1.6f}),
                   Paint({0.2f, 0.5f, 0.25f}));
}

void DemoScene::DrawUi(glm::ivec2 viewport) {
    // Laid out for 720 pixels of height and scaled with the window.
    float scale = static_cast<float>(viewport.y) / 720.0f;
    // Rounding puts edges on whole pixels: at a height of 1080 the scale is 1.5 and px(64) is 96.
    auto px = [scale](float v) { return std::round(v * scale); };
    // Font sizes stop at 8 pixels: at a height of 360, size(14) would round to 7 and becomes 8.
    auto size = [scale](int v) { return std::max(8, static_cast<int>(std::lround(v * scale))); };
    glm::vec2 screen = viewport;
    UiRenderer& ui = _renderer.BeginUi();

    // The title bar.
    float barHeight = px(64);
    ui.DrawRect({0, screen.y - barHeight}, {screen.x, barHeight}, {0.08f, 0.12f, 0.2f, 0.78f});
    TextStyle title{size(30), FontWeight::Bold, {1, 1, 1, 1}, TextAlign::Left, VerticalAlign::Middle};
    ui.DrawText(_text.Build("Windcharge", {px(24), screen.y - barHeight * 0.5f}, title));
    TextStyle coins{size(26), FontWeight::Bold, {1.0f, 0.85f, 0.3f, 1}, TextAlign::Right, VerticalAlign::Middle};
    // The count starts at 1250 and gains 40 a second, so it reads 1350 after 2.5 seconds.
    int currency = 1250 + static_cast<int>(_time * 40);
    ui.DrawText(_text.Build(fmt::format("{} coins", currency), {screen.x - px(24), screen.y - barHeight * 0.5f}, coins));

    // The info panel, bottom left, as wide as its text.
    const char* headingText = "Front end demo: window, renderer, text";
    const char* bodyText = "Drag with the mouse or a finger. F11 full screen,\nF12 screenshot, ` console; close the window to quit.";
    TextStyle heading{size(24), FontWeight::Bold, {0.12f, 0.14f, 0.2f, 1}, TextAlign::Left, VerticalAlign::Top};
    TextStyle body{size(18), FontWeight::Regular, {0.25f, 0.27f, 0.32f, 1}, TextAlign::Left, VerticalAlign::Top};
    glm::vec2 headingSize = _text.Measure(headingText, heading), bodySize = _text.Measure(bodyText, body);
    float padding = px(16);
    glm::vec2 panelMin{px(20), px(20)};
    // The px(6) here is the gap between heading and body. The body's offset below uses the same
    // gap, so change both together or the text will no longer fit the panel.
    glm::vec2 panelSize{std::max(headingSize.x, bodySize.x) + 2 * padding, headingSize.y + bodySize.y + px(6) + 2 * padding};
    ui.DrawRect(panelMin, panelSize, {0.98f, 0.97f, 0.93f, 0.92f});
    ui.DrawFrame(panelMin, panelSize, std::max(1.0f, px(3)), {0.95f, 0.55f, 0.2f, 1});
    // Both styles align to the top and y grows upward, so the text starts at the panel's upper
    // edge less the padding and moves down by subtraction.
    glm::vec2 cursor = panelMin + glm::vec2(padding, panelSize.y - padding);
    ui.DrawText(_text.Build(headingText, cursor, heading));
    ui.DrawText(_text.Build(bodyText, cursor - glm::vec2(0, headingSize.y + px(6)), body));

    // A button-like badge, bottom right.
    glm::vec2 buttonSize{px(200), px(64)}, buttonMin{screen.x - buttonSize.x - px(20), px(20)};
    ui.DrawRect(buttonMin, buttonSize, {0.2f, 0.65f, 0.3f, 1});
    ui.DrawRect(buttonMin, {buttonSize.x, px(6)}, {0.12f, 0.45f, 0.2f, 1});
    TextStyle label{size(24), FontWeight::Bold, {1, 1, 1, 1}, TextAlign::Centre, VerticalAlign::Middle};
    // The darker strip takes the lowest px(6) of the button; raising the label by px(3), half of
    // that, centres it in the area above the strip.
    ui.DrawText(_text.Build("BUY  100", buttonMin + buttonSize * 0.5f + glm::vec2(0, px(3)), label));

    if (!_status.empty()) {
        TextStyle small{size(14), FontWeight::Regular, {1, 1, 1, 0.9f}, TextAlign::Left, VerticalAlign::Top};
        ui.DrawText(_text.Build(_status, {px(24), screen.y - barHeight - px(8)}, small));
    }
    if (_console) {
        glm::vec2 consoleMin{0, screen.y * 0.5f};
        // The backdrop runs from half height up to the lower edge of the title bar: in a window
        // 720 high, from 360 to 656.
        ui.DrawRect(consoleMin, {screen.x, screen.y * 0.5f - barHeight}, {0, 0, 0, 0.7f});
        TextStyle mono{size(18), FontWeight::Regular, {0.6f, 1.0f, 0.6f, 1}, TextAlign::Left, VerticalAlign::Bottom};
        ui.DrawText(_text.Build("> the developer console opens here", consoleMin + glm::vec2(px(16), px(12)), mono));
    }
    for (auto& [id, at] : _fingers) {
        float r = px(14);
        // Touch positions are drawn without conversion, so they have to arrive in the UI's own
        // space: pixels, with y counted from the bottom.
        ui.DrawRect(at - glm::vec2(r), glm::vec2(2 * r), {1, 1, 1, 0.35f});
        ui.DrawFrame(at - glm::vec2(r), glm::vec2(2 * r), std::max(1.0f, px(2)), {1, 1, 1, 0.9f});
    }
    _renderer.EndUi();
}
