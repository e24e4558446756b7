// WorldRenderer: draws an engine::World into the bound framebuffer, every frame from the
// world's own data, holding no game state of its own (only GPU copies of meshes and a
// brief haptic cue).
//
//  - the view of the main camera (engine::Camera::Main), its clear flags and colour
//  - every active, enabled MeshRenderer with its MeshFilter's mesh, one draw per material
//    slot, with the values Renderer::Resolve gives: "_Color" (times the part's tint),
//    "_EmissionColor" (added after lighting), the station fill "_VerticalFogThreshold"
//    with its colour "_FillColor", and "_Glossiness" (0..1), the share that mirrors the
//    custom reflection's cube map (RenderSettings' customReflection, when the reflection
//    mode is Custom) times its reflectionIntensity
//  - every ParticleSystemRenderer with "_Fillpercentage" (0..1) as the car's charge ring,
//    flat around its object's y axis, "_Color" filled and "_EmptyColor" empty
//  - every other ParticleSystemRenderer's particles (of the ParticleSystem on its object)
//    as quads facing the camera or stretched along their motion, tinted by "_Color";
//    "_Additive" 1 makes them add light (sparks), "_Soft" 0 draws full squares (confetti);
//    an effect below a UI element belongs to its screen and is drawn over the UI
//  - the sun's shadow (at the high quality) from a shadow map fitted to what casts one in
//    view, the casters that stand still kept from frame to frame (ShadowCache), and a soft contact shadow on the ground
//    under every standing body (an active Rigidbody with something drawn), fading as it is lifted
//  - lighting and fog from RenderSettings (the sun Light along its object's +Z, the three
//    ambient modes, the three fog modes), the sky as a gradient of the skybox material's
//    "_TopColor", "_HorizonColor" and "_BottomColor" (or "_SkyTint" / "_GroundColor")
//  - world TextLabels (no RectTransform) facing the camera at their object's position
//  - the UI from UiSystem::DrawList (graphics as rectangles in their tinted colour, UI labels)
//  - a brief cue at the top of the screen for each haptic pulse
//
// The station fill and the ring's fill are read in the units engine::ChargeProperties
// names for the game and the renderer alike: the glow in station units (22 the whole
// body), so a mesh authored 22 units tall from y = 0 reads it in its own units.
//
// The order keeps the fragment work low: opaque meshes front to back, the broad ground
// last of them (what stands on it hides most of it), the sky only where nothing was
// drawn, then what blends (contact shadows, see-through meshes back to front, rings,
// particles). Meshes wholly in clear air skip the fog, small far ones take it at their
// vertices, and the ground's rows seen nearer than the fog's start are drawn without it.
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
#include "platform/render/ShadowCache.h"
#include "platform/render/ShadowFit.h"
#include "platform/text/FontCache.h"
#include "platform/text/GlyphQuadBuilder.h"

namespace engine {
class ImageFile;
class World;
class Light;
class Renderer;
class RenderSettings;
}  // namespace engine

namespace platform {

class CubeTexture;

class WorldRenderer {
public:
    static constexpr double kHapticCueSeconds = 0.35;

    WorldRenderer(Renderer& renderer, FontCache& fonts);
    ~WorldRenderer();

    // Draws the world into the bound framebuffer of `viewport` pixels (none when empty).
    void Draw(engine::World& world, glm::ivec2 viewport);

    void SetQuality(const RenderQuality& quality) { _renderer.SetQuality(quality); }
    const RenderQuality& Quality() const { return _renderer.Quality(); }

    // Shows a pulse for kHapticCueSeconds of the world's real time from its stamp.
    void ShowHapticCue(const engine::HapticPulse& pulse) { _cue = pulse; }

    std::size_t CachedMeshCount() const { return _meshes.size(); }
    Renderer& Gpu() { return _renderer; }
    GlyphQuadBuilder& Text() { return _text; }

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
        float triangleReach = 0;  // of its widest triangle, from the centre to the corners
    };
    struct CachedMesh {
        std::weak_ptr<const engine::Mesh> source;
        std::vector<Slot> slots;
        float bottom = 0, top = 0;
        glm::vec3 boundsMin{0}, boundsMax{0};
        std::optional<glm::mat4> plane;  // a lone Plane part: where it lies in the mesh
        int lastUsedFrame = 0;
    };
    // Level ground seen from above, which hides the sky below where its edge is seen.
    struct Ground {
        float below = 0;  // under the eye
        float reach = 0;  // all round the eye
    };
    struct MeshDraw {
        const GpuMesh* mesh;
        glm::mat4 model;
        Surface surface;
        Bounds bounds;      // world space
        float order;        // ascending draw order within its pass
        bool inView;        // else it is only here to cast its shadow into the view
        bool fogged;        // some of it lies where the fog reaches
        bool fogPerVertex;  // its triangles are small enough for the fog taken at their corners
        std::optional<float> ground = std::nullopt;  // level ground at this height, seen from above
    };

    // The copies of one mesh drawn alike: one instanced draw.
    struct InstanceGroup {
        const GpuMesh* mesh = nullptr;
        bool fogged = true, fogPerVertex = false;
        std::optional<float> ground;
        std::vector<MeshInstance> instances;
    };

    const CachedMesh& Upload(const engine::MeshRef& mesh);
    void CollectMeshes(engine::World& world);
    // A level Plane drawn opaque in view: the ground, if it reaches further than the last.
    // Whether it is level ground seen from above.
    bool NoteGround(const glm::mat4& placement);
    void DrawOpaque();
    void DrawShadows(const Lighting& lighting);
    void DrawContactShadows(engine::World& world);
    void DrawRings(engine::World& world);
    void DrawParticles(engine::World& world, bool overUi);
    void DrawWorldLabels(engine::World& world, glm::ivec2 viewport);
    void DrawUi(engine::World& world);
    void DrawHapticCue(engine::World& world, glm::ivec2 viewport);
    void DropUnusedMeshes();
    // The custom reflection's cube map on the GPU, uploaded when the settings name a new one.
    const CubeTexture* Environment(const engine::RenderSettings& settings);

    Renderer& _renderer;
    GlyphQuadBuilder _text;
    std::map<const engine::Mesh*, CachedMesh> _meshes;
    std::vector<MeshDraw> _opaque, _transparent;  // this frame's, kept for their capacity
    std::optional<Ground> _ground;                // this frame's widest
    std::vector<InstanceGroup> _groups;           // the first _groupCount are this frame's
    std::size_t _groupCount = 0;
    std::vector<ShadowCaster> _casters;
    std::vector<Bounds> _casterBounds;
    ShadowCache _shadowCache;
    std::vector<ParticleVertex> _particleVertices;
    int _frame = 0;
    std::vector<DrawnLabel> _drawnLabels;
    std::optional<engine::HapticPulse> _cue;
    std::weak_ptr<const engine::ImageFile> _environmentSource;
    std::unique_ptr<CubeTexture> _environment;
    struct SceneCamera;
    std::unique_ptr<SceneCamera> _camera;
};

}  // namespace platform
