// Renderer: draws a frame: the scene into its own target (multisampled, or at a fraction
// of the window, as the quality asks) and then, at the window's full size, the UI pass.
//
//   renderer.BeginFrame(size);                       the scene target bound and cleared
//                                                    (SceneClear::Later: by ClearScene(), after
//                                                    the shadow maps)
//   renderer.SetScene(camera, lighting, fog, sky);   per-frame uniforms
//   renderer.SetReflection(cubeMap, intensity);      optional: what glossy surfaces mirror
//   renderer.BeginShadowCache(lightViewProjection);  optional: the settled casters' map
//   renderer.DrawShadowCasters(mesh, models); ...    (ShadowCache says when)
//   renderer.BeginShadows(lightViewProjection, fromCache);  optional: the sun's shadow map
//   renderer.DrawShadowCasters(mesh, models); ...  renderer.EndShadows();
//   renderer.Draw(PrimitiveShape::Box, model, surface);  ...   opaque, front to back
//   renderer.DrawSkyBehind();                        only where nothing was drawn
//   renderer.DrawContactShadow(...); transparent meshes; DrawRing(...); DrawParticles(...)
//   auto& ui = renderer.BeginUi();  ui.DrawRect(...); ui.DrawText(...);  renderer.EndUi();
//
// BeginUi brings the scene onto the frame's target (resolving samples, scaling up, or
// smoothing edges) before the UI is drawn over it. A frame target with no depth buffer (the
// window's, a screenshot's: a software rasteriser presents into those several times
// faster) always takes the scene from the renderer's own target, so it shows the scene only
// once BeginUi has run. Lit meshes use the shader variant of
// the frame's fog mode, their glow, the shadows, their reflection and whether they blend,
// compiled once when first needed.
// Blending is on only for what is not opaque. It owns the shader programs and the GPU
// copies of the built-in primitives; other meshes are uploaded as GpuMesh by their owner.
// Needs a current GL context for its whole life.
#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/gl/GpuMesh.h"
#include "platform/gl/GraphicsApi.h"
#include "platform/render/CameraView.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/UiRenderer.h"

namespace platform {

class CubeTexture;
class Framebuffer;
class ShaderProgram;

// One corner of a particle quad, in world space; uv runs -1..1 across the quad.
struct ParticleVertex {
    glm::vec3 position{0};
    glm::vec2 uv{0};
    glm::vec4 colour{1};
};

// Where a frame's time went, in milliseconds, when the renderer is profiling (each pass
// then waits for the GPU, so the parts add up to the frame).
struct FrameSplit {
    double shadow = 0, opaque = 0, sky = 0, transparent = 0, particles = 0, resolve = 0, ui = 0;
    // What the lit and UI draws asked of the driver: a software rasteriser pays per draw.
    double meshDraws = 0, meshTriangles = 0, uiDraws = 0, shadowDraws = 0;
    // By pass (RenderPass order), where the driver can count them (desktop GL): the
    // fragments given to the fragment stage (llvmpipe counts the whole 4x4 blocks it runs,
    // a triangle's edge blocks and those its early depth test then fails too) and the
    // samples that passed the depth test.
    std::array<double, 7> fragmentsShaded{}, samplesPassed{};
};

// Resolve: the scene brought onto the frame (samples resolved, scaled up, edges smoothed).
enum class RenderPass { Shadow, Opaque, Sky, Transparent, Particles, Resolve, Ui };

class Renderer {
public:
    explicit Renderer(GraphicsApi api);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    GraphicsApi Api() const { return _api; }

    // Takes effect at the next BeginFrame. Multisampling the driver cannot give falls back
    // to the post-process pass.
    void SetQuality(const RenderQuality& quality) { _quality = quality; }
    const RenderQuality& Quality() const { return _quality; }
    // True when the frames smooth edges by multisampling (false: by the post-process pass).
    bool Multisampling() const;
    // The driver draws on the CPU (llvmpipe, softpipe, SwiftShader).
    bool SoftwareRasteriser() const { return _softwareRasteriser; }

    // The framebuffer bound now is the frame's target, `viewportSize` its size. A frame that
    // draws shadow maps first clears its scene target after them (SceneClear::Later, then
    // ClearScene): a software rasteriser runs a clear left pending when the target changes
    // as a pass of its own over memory, where a clear at the start of the scene's draws
    // comes with the first pass over each tile.
    enum class SceneClear { Now, Later };
    void BeginFrame(glm::ivec2 viewportSize, glm::vec3 clearColour = {0, 0, 0}, SceneClear when = SceneClear::Now);
    // Clears the scene target with the frame's colour, once (the scene target is bound).
    void ClearScene();
    void SetScene(const CameraView& camera, const Lighting& lighting, const Fog& fog, const SkyGradient& sky);

    // The frame's shadow map for the sun's view: empty, or (fromCache) holding what the
    // cache map holds, with the casters drawn from here on over it.
    void BeginShadows(const glm::mat4& lightViewProjection, bool fromCache = false);
    // The cache map, emptied, for the casters that stand still (ShadowCache); the frame's
    // map follows with BeginShadows(lightViewProjection, true).
    void BeginShadowCache(const glm::mat4& lightViewProjection);
    void DrawShadowCaster(const GpuMesh& mesh, const glm::mat4& model) { DrawShadowCasters(mesh, {&model, 1}); }
    // Copies of one mesh in one draw; they share the first one's handedness (the faces culled).
    void DrawShadowCasters(const GpuMesh& mesh, std::span<const glm::mat4> models);
    void EndShadows();
    bool ShadowsOn() const { return _shadowsThisFrame; }

    // The environment glossy surfaces mirror this frame, scaled by `intensity` (0..1);
    // none, or intensity 0, draws them without it. Set after BeginFrame (which clears it).
    void SetReflection(const CubeTexture* environment, float intensity);

    void DrawSky();
    // The same after the opaque meshes: only the pixels they left open are shaded (cheaper).
    void DrawSkyBehind() { DrawSkyPass(true, -1.0f); }
    // The same where ground drawn `groundReach` all round the eye, `groundBelow` under it,
    // hides the sky below where its edge is seen: only from a little under that line up.
    void DrawSkyBehind(float groundBelow, float groundReach);
    void Draw(const GpuMesh& mesh, const glm::mat4& model, const Surface& surface);
    // Copies of one mesh in one draw, in the order given. They share what the first one
    // picks: the shader variant (glow, reflection), blending and which faces are culled, so
    // group only copies alike in those (SameDraw). `fogged` false: they all lie where the
    // fog leaves clear air (FogReaches), and skip its cost. `fogPerVertex`: the fog's
    // distance taken at the vertices, where FogHoldsPerVertex says that is as good.
    void DrawInstances(const GpuMesh& mesh, std::span<const MeshInstance> instances, bool fogged = true,
                       bool fogPerVertex = false);
    // Whether this frame's fog changes anything up to `distance` from the camera: the
    // linear law leaves the air clear up to its start.
    bool FogReaches(float distance) const;
    // Level ground at `height` under the eye, drawn as DrawInstances draws it, fogged only
    // above GroundClearRows.
    void DrawGround(const GpuMesh& mesh, std::span<const MeshInstance> instances, float height);
    // How many rows of the scene, from its bottom, show level ground at `height` only nearer
    // than where the linear fog begins (none for the other laws, or an eye not above it).
    int GroundClearRows(float height) const;
    // Whether the fog taken at the vertices of triangles reaching no further than
    // `triangleReach` from their centre, none nearer than `nearest` to the camera, stays
    // within half a level of 255 of the law at every pixel.
    bool FogHoldsPerVertex(float triangleReach, float nearest) const;
    static MeshInstance InstanceOf(const glm::mat4& model, const Surface& surface);
    // Whether two copies can share one draw.
    static bool SameDraw(const MeshInstance& a, const MeshInstance& b);
    void Draw(PrimitiveShape shape, const glm::mat4& model, const Surface& surface) {
        Draw(Mesh(shape), model, surface);
    }
    // Seen from both sides.
    void DrawRing(const GpuMesh& mesh, const glm::mat4& model, const RingFill& ring);
    void DrawRing(const glm::mat4& model, const RingFill& ring) { DrawRing(Mesh(PrimitiveShape::Ring), model, ring); }
    // A soft dark patch on the ground around `centre`, `halfSize` (x, z) across, darkening
    // what is below by up to `strength` (0..1).
    void DrawContactShadow(glm::vec3 centre, glm::vec2 halfSize, float strength);
    // Quads as triangles (six vertices each); soft: round dots fading out, else full
    // squares; additive: light adding up (sparks), else blended over. Over the UI they
    // are drawn with no depth test (the scene's depth is left behind).
    void DrawParticles(std::span<const ParticleVertex> vertices, bool soft, bool additive, bool overUi = false);

    // One triangle covering the target, with the program in use (its vertex shader makes
    // the corners from gl_VertexID).
    void DrawFullScreen();

    UiRenderer& BeginUi();
    void EndUi();
    UiRenderer& Ui() { return *_ui; }

    // Waits until everything queued is drawn (for timing; reading pixels waits by itself).
    static void Finish();
    // Profiling: Mark(pass) closes the pass that ran since the last mark, waiting for it.
    // By the wall clock, or by the CPU time of all the program's threads (a software
    // rasteriser's whole work, less moved than the wall clock by programs sharing the cores).
    // `countFragments`: FrameSplit's fragment counts too, where the driver has them (the
    // queries change llvmpipe's shaders a little, so the times are best taken without).
    void SetProfiling(bool on, bool cpuTime = false, bool countFragments = false);
    void Mark(RenderPass pass);
    const FrameSplit& Split() const { return _split; }

    const GpuMesh& Mesh(PrimitiveShape shape) const { return *_primitives[static_cast<std::size_t>(shape)]; }
    glm::ivec2 ViewportSize() const { return _viewport; }
    glm::ivec2 SceneSize() const { return _sceneSize; }

private:
    struct LitProgram {
        std::unique_ptr<ShaderProgram> program;
        bool sceneSet = false;  // this frame's scene uniforms are in
    };
    struct RingProgram {
        std::unique_ptr<ShaderProgram> program;
        int model = -1, fill = -1, fillColour = -1, emptyColour = -1;
        bool sceneSet = false;
    };
    LitProgram& LitVariant(bool glow, bool reflection, bool blended, bool fogged, bool fogPerVertex);
    RingProgram& RingVariant();
    void SetSceneUniforms(ShaderProgram& program, bool lit);
    void DrawSkyPass(bool behind, float from);
    float SkyFrom(float groundBelow, float groundReach) const;
    void SetBlending(bool on, bool additive = false);
    void SetMirrored(const glm::mat4& model);
    void PrepareSceneTarget();
    void PresentScene();

    GraphicsApi _api;
    RenderQuality _quality;
    std::array<LitProgram, 128> _lit;  // by fog mode and where it is taken, glow, shadows, reflection, blending
    std::array<RingProgram, 4> _ring;  // by fog mode
    std::unique_ptr<ShaderProgram> _sky;
    std::unique_ptr<ShaderProgram> _depth;
    std::unique_ptr<ShaderProgram> _blob;
    std::array<std::unique_ptr<ShaderProgram>, 2> _particle;  // square, soft
    std::unique_ptr<ShaderProgram> _present;
    std::unique_ptr<UiRenderer> _ui;
    std::array<std::unique_ptr<GpuMesh>, 6> _primitives;
    unsigned int _emptyVertexArray = 0;  // core profiles draw nothing without a bound VAO
    unsigned int _particleVertexArray = 0, _particleBuffer = 0;
    unsigned int _instanceBuffer = 0;  // MeshInstance records, a fresh store per draw
    std::size_t _particleCapacity = 0;

    // The sun's shadow map: a depth texture compared on lookup, and the cache map of the
    // casters that stand still, copied into it at the start of a frame's shadow pass.
    struct ShadowMap {
        unsigned int texture = 0, framebuffer = 0;
    };
    void BindShadowTarget(const ShadowMap& map, const glm::mat4& lightViewProjection);
    void ResizeShadowMaps();
    ShadowMap _shadowMap, _shadowCache;
    int _shadowSize = 0;
    bool _shadowFromCache = false;  // this frame's map is the cache's until a caster is drawn
    std::vector<MeshInstance> _shadowInstances;
    glm::mat4 _shadowMatrix{1};
    bool _shadowsThisFrame = false;

    // This frame's environment for glossy surfaces (none: they show no reflection).
    const CubeTexture* _reflection = nullptr;
    float _reflectionIntensity = 0;

    // The scene's own target when it is not the frame's: multisampled and/or scaled.
    std::unique_ptr<Framebuffer> _multisampled;
    std::unique_ptr<Framebuffer> _resolved;
    unsigned int _frameTarget = 0;
    bool _sceneOwnTarget = false;
    bool _presented = true;
    int _maxSamples = 1;
    bool _softwareRasteriser = false;

    glm::ivec2 _viewport{1};
    glm::ivec2 _sceneSize{1};
    glm::vec3 _clear{0};
    bool _clearPending = false;
    glm::mat4 _viewProjection{1};
    bool _viewMirrored = false;
    bool _frontFaceClockwise = false;
    bool _blending = false, _additive = false;
    int _fogMode = 0;
    CameraView _camera;
    Lighting _lighting;
    Fog _fog;
    SkyGradient _skyGradient;

    void BeginPassQueries();
    void EndPassQueries(RenderPass pass);

    bool _profiling = false;
    bool _profileCpu = false;
    unsigned int _shadedQuery = 0, _passedQuery = 0;  // made when first counted
    bool _countFragments = false, _queriesOpen = false;
    double _markedAt = 0;
    FrameSplit _split;
};

}  // namespace platform
