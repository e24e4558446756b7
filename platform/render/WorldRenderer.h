// WorldRenderer: draws an engine::World into the bound framebuffer, every frame from the
// world's own data, holding no game state of its own (only GPU copies of meshes and a
// brief haptic cue).
//
//  - the view of the main camera (engine::Camera::Main), its clear flags and colour
//  - every active, enabled MeshRenderer with its MeshFilter's mesh, one draw per material
//    slot, with the values Renderer::Resolve gives: "_Color" (times the part's tint),
//    "_EmissionColor" (added after lighting), and the station fill "_VerticalFogThreshold"
//    with its colour "_FillColor"
//  - every ParticleSystemRenderer with "_Fillpercentage" (0..1) as the car's charge ring,
//    flat around its object's y axis, "_Color" filled and "_EmptyColor" empty
//  - lighting and fog from RenderSettings (the sun Light along its object's +Z, the three
//    ambient modes, the three fog modes), the sky as a gradient of the skybox material's
//    "_TopColor", "_HorizonColor" and "_BottomColor" (or "_SkyTint" / "_GroundColor")
//  - world TextLabels (no RectTransform) facing the camera at their object's position
//  - the UI from UiSystem::DrawList (graphics as rectangles in their tinted colour, UI labels)
//  - a brief cue at the top of the screen for each haptic pulse
//
// The station fill: "_VerticalFogThreshold" is in station units, where
// kStationFullThreshold (22) is the mesh's full height measured up from the bottom of its
// bounds; 0 shows no glow, 11 half the body, 22 all of it, whatever size the mesh is
// authored in. A mesh authored 22 units tall from y = 0 therefore reads it in its own units.
//
// Meshes are uploaded once per Mesh (by identity) and dropped when the mesh is gone.
// Depends on engine/render, engine/text, engine/ui, engine/effects, engine/haptics.
#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/haptics/HapticPreset.h"
#include "engine/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontCache.h"
#include "platform/text/TextMeshBuilder.h"

namespace engine {
class World;
class Light;
class Renderer;
class RenderSettings;
}  // namespace engine

namespace platform {

class WorldRenderer {
public:
    static constexpr float kStationFullThreshold = 22;
    static constexpr double kHapticCueSeconds = 0.35;

    WorldRenderer(Renderer& renderer, FontCache& fonts);
    ~WorldRenderer();

    // Tells the world the screen's size: every camera's pixel size and the UI's screen.
    // Called before the frame's tick, so input and layout see the size the frame is drawn at.
    // An empty size (a minimised window) changes nothing.
    static void SetScreenSize(engine::World& world, glm::ivec2 size);

    // Draws the world into the bound framebuffer of `viewport` pixels (none when empty).
    void Draw(engine::World& world, glm::ivec2 viewport);

    // Shows a pulse for kHapticCueSeconds of the world's real time from its stamp.
    void ShowHapticCue(const engine::HapticPulse& pulse) { _cue = pulse; }

    std::size_t CachedMeshCount() const { return _meshes.size(); }
    Renderer& Gpu() { return _renderer; }
    TextMeshBuilder& Text() { return _text; }

    // The world's render settings as the renderer takes them.
    static Lighting LightingOf(const engine::RenderSettings& settings);
    static Fog FogOf(const engine::RenderSettings& settings);
    static SkyGradient SkyOf(const engine::RenderSettings& settings);
    // The sun when the render settings name none: the brightest active light, as a scene
    // built from content has no other way to name it.
    static engine::Light* BrightestLight(const engine::World& world);

    // The object-space fill height a threshold reaches on a mesh spanning [bottom, top] in y.
    static float FillHeight(float threshold, float bottom, float top);

    // The world labels the last frame drew: where (screen pixels, y up) and what.
    struct DrawnLabel {
        glm::vec2 min{0}, max{0};
        std::string text;
    };
    const std::vector<DrawnLabel>& DrawnLabels() const { return _drawnLabels; }

private:
    struct Slot {
        int materialSlot;
        std::unique_ptr<GpuMesh> mesh;
    };
    struct CachedMesh {
        std::weak_ptr<const engine::Mesh> source;
        std::vector<Slot> slots;
        float bottom = 0, top = 0;
        int lastUsedFrame = 0;
    };

    const CachedMesh& Upload(const engine::MeshRef& mesh);
    void DrawMeshes(engine::World& world);
    void DrawRings(engine::World& world);
    void DrawWorldLabels(engine::World& world, glm::ivec2 viewport);
    void DrawUi(engine::World& world);
    void DrawHapticCue(engine::World& world, glm::ivec2 viewport);
    void DropUnusedMeshes();

    Renderer& _renderer;
    TextMeshBuilder _text;
    std::map<const engine::Mesh*, CachedMesh> _meshes;
    int _frame = 0;
    std::vector<DrawnLabel> _drawnLabels;
    std::optional<engine::HapticPulse> _cue;
    struct SceneCamera;
    std::unique_ptr<SceneCamera> _camera;
};

}  // namespace platform
