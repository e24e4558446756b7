// DemoScene: a small lit, fogged scene of primitives with a text line and a UI panel,
// drawn by `windcharge play --demo` and `windcharge run --headless --screenshot` until the
// game's own content is drawn. It shows every part of the front end at work: sky, sun and
// ambient light, fog, the station's fill glow, the car's charge ring, text and panels,
// and the fingers the input reports.
#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <string>

#include "platform/input/RawTouch.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontCache.h"
#include "platform/text/TextMeshBuilder.h"

class DemoScene {
public:
    DemoScene(platform::Renderer& renderer, platform::FontCache& fonts);

    void Update(double dt) { _time += dt; }
    void OnTouch(const platform::RawTouch& touch);
    // The small print in the bottom panel (frame time, driver).
    void SetStatus(std::string status) { _status = std::move(status); }
    void ToggleConsole() { _console = !_console; }

    // Into the bound framebuffer of `viewport` pixels.
    void Draw(glm::ivec2 viewport);

private:
    void DrawWorld(glm::ivec2 viewport);
    void DrawWindmill(glm::vec3 at, float phase);
    void DrawStation(glm::vec3 at, float fill);
    void DrawCar(glm::vec3 at, float charge);
    void DrawTree(glm::vec3 at, float height);
    void DrawUi(glm::ivec2 viewport);

    platform::Renderer& _renderer;
    platform::TextMeshBuilder _text;
    double _time = 0;
    std::string _status;
    bool _console = false;
    std::map<long long, glm::vec2> _fingers;
};
