#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "platform/gl/CubeTexture.h"
#include "platform/gl/Framebuffer.h"
#include "platform/gl/Gl.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/render/Handedness.h"
#include "platform/render/Shaders.h"

namespace platform {

namespace {

std::size_t LitIndex(int fogMode, bool fogPerVertex, bool glow, bool shadows, bool reflection, bool blended) {
    const int index = fogMode * 32 + (fogPerVertex ? 16 : 0) + (glow ? 8 : 0) + (shadows ? 4 : 0) +
                      (reflection ? 2 : 0) + (blended ? 1 : 0);
    return static_cast<std::size_t>(index);
}

// The texture units the lit shaders read besides the UI's 0.
constexpr int kShadowUnit = 1, kReflectionUnit = 2;

double Now(bool cpuTime) {
    if (cpuTime) {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
    }
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The fog law as the shaders take it: the ray's scale, and the linear law's offset, so
// that the fragment stage computes v = clamp(offset - d, 0, 1), exp(-d) or exp(-d * d)
// from the scaled distance d alone.
glm::vec2 FogLaw(const Fog& fog) {
    if (fog.mode != FogMode::Linear) return {fog.density, 0};
    float scale = 1.0f / std::max(fog.end - fog.start, 1e-4f);
    return {scale, fog.end * scale};
}

// How far the fog taken at the vertices may stray from the law at each pixel: half a level
// of 255, so the picture stays within a level of the exact one.
constexpr float kFogVertexError = 0.5f / 255;

// Maps light clip space (-1..1) onto the shadow map's 0..1 texture and depth range.
const glm::mat4 ShadowBias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));

}  // namespace

Renderer::Renderer(GraphicsApi api)
    : _api(api),
      _sky(std::make_unique<ShaderProgram>("sky", api, Shaders::SkyVertexShader, Shaders::SkyFragmentShader)),
      _depth(std::make_unique<ShaderProgram>("depth", api, Shaders::DepthVertexShader, Shaders::DepthFragmentShader)),
      _blob(std::make_unique<ShaderProgram>("blob", api, Shaders::BlobVertexShader, Shaders::BlobFragmentShader)),
      _particle{std::make_unique<ShaderProgram>("particle", api, Shaders::ParticleVertexShader,
                                                "#define SOFT 0\n" + std::string(Shaders::ParticleFragmentShader)),
                std::make_unique<ShaderProgram>("particle", api, Shaders::ParticleVertexShader,
                                                "#define SOFT 1\n" + std::string(Shaders::ParticleFragmentShader))},
      _present(std::make_unique<ShaderProgram>("present", api, Shaders::PresentVertexShader,
                                               Shaders::PresentFragmentShader)),
      _ui(std::make_unique<UiRenderer>(api)) {
    for (std::size_t i = 0; i < _primitives.size(); ++i)
        _primitives[i] = std::make_unique<GpuMesh>(Primitives::Make(static_cast<PrimitiveShape>(i)));
    glGenVertexArrays(1, &_emptyVertexArray);

    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_particleVertexArray);
    glGenBuffers(1, &_particleBuffer);
    glBindVertexArray(_particleVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    FloatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
    FloatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
    FloatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, colour));
    glBindVertexArray(0);

    _present->Use();
    _present->Set("uScene", 0);
    _maxSamples = Framebuffer::MaxSamples();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string::npos) _softwareRasteriser = true;
}

Renderer::~Renderer() {
    glDeleteVertexArrays(1, &_emptyVertexArray);
    glDeleteVertexArrays(1, &_particleVertexArray);
    glDeleteBuffers(1, &_particleBuffer);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteQueries(1, &_shadedQuery);
    glDeleteQueries(1, &_passedQuery);
    for (ShadowMap* map : {&_shadowMap, &_shadowCache}) {
        glDeleteFramebuffers(1, &map->framebuffer);
        glDeleteTextures(1, &map->texture);
    }
}

bool Renderer::Multisampling() const {
    if (_softwareRasteriser && !_quality.multisampleInSoftware) return false;
    return _quality.smoothEdges && _quality.samples > 1 && _maxSamples >= std::min(_quality.samples, 4);
}

Renderer::LitProgram& Renderer::LitVariant(bool glow, bool reflection, bool blended, bool fogged, bool fogPerVertex) {
    const int fogMode = fogged ? _fogMode : 0;
    fogPerVertex = fogPerVertex && fogMode != 0;
    LitProgram& lit = _lit[LitIndex(fogMode, fogPerVertex, glow, _shadowsThisFrame, reflection, blended)];
    if (!lit.program) {
        std::string defines =
            Shaders::VariantDefines(fogMode, fogPerVertex, glow, _shadowsThisFrame, reflection, blended);
        lit.program = std::make_unique<ShaderProgram>(
            "lit", _api, defines + "#define LIT\n" + Shaders::MeshVertexShader, defines + Shaders::LitFragmentShader);
        ShaderProgram& p = *lit.program;
        p.Use();
        p.Set("uShadowMap", kShadowUnit);
        if (reflection) p.Set("uReflection", kReflectionUnit);
    }
    lit.program->Use();
    if (!lit.sceneSet) {
        SetSceneUniforms(*lit.program, true);
        lit.sceneSet = true;
    }
    return lit;
}

Renderer::RingProgram& Renderer::RingVariant() {
    RingProgram& ring = _ring[static_cast<std::size_t>(_fogMode)];
    if (!ring.program) {
        std::string defines = Shaders::VariantDefines(_fogMode, false, false, false, false, true);
        ring.program =
            std::make_unique<ShaderProgram>("ring", _api, defines + "#define RING\n" + Shaders::MeshVertexShader,
                                            defines + Shaders::RingFragmentShader);
        ShaderProgram& p = *ring.program;
        ring.model = p.Location("uModel");
        ring.fill = p.Location("uFill");
        ring.fillColour = p.Location("uFillColour");
        ring.emptyColour = p.Location("uEmptyColour");
    }
    ring.program->Use();
    if (!ring.sceneSet) {
        SetSceneUniforms(*ring.program, false);
        ring.sceneSet = true;
    }
    return ring;
}

void Renderer::PrepareSceneTarget() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    _frameTarget = static_cast<unsigned int>(bound);
    float scale =
        std::clamp(_quality.resolutionScale * (_softwareRasteriser ? _quality.softwareScale : 1.0f), 0.25f, 1.0f);
    _sceneSize = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(_viewport) * scale)));
    bool multisample = Multisampling();
    bool postSmooth = _quality.smoothEdges && !multisample;
    // ES resolves samples only into a buffer of the same format; the window's may differ.
    bool esResolve = multisample && _api == GraphicsApi::OpenGlEs30;
    // A frame with no depth buffer (the cheapest to present into) takes the scene from a target that has one.
    bool frameDepth = Framebuffer::BoundHasDepth();
    bool needResolved = _sceneSize != _viewport || postSmooth || esResolve || (!frameDepth && !multisample);
    _sceneOwnTarget = multisample || needResolved;
    int samples = std::min(_quality.samples, _maxSamples);
    if (multisample && (!_multisampled || _multisampled->Size() != _sceneSize || _multisampled->Samples() != samples))
        _multisampled = std::make_unique<Framebuffer>(_sceneSize, samples);
    if (!multisample) _multisampled.reset();
    if (needResolved && (!_resolved || _resolved->Size() != _sceneSize))
        _resolved = std::make_unique<Framebuffer>(_sceneSize);
    if (!needResolved) _resolved.reset();
    if (_multisampled)
        _multisampled->Bind();
    else if (_resolved)
        _resolved->Bind();
    else
        glViewport(0, 0, _viewport.x, _viewport.y);
}

void Renderer::BeginFrame(glm::ivec2 viewportSize, glm::vec3 clearColour, SceneClear when) {
    _viewport = viewportSize;
    _clear = clearColour;
    _presented = false;
    _shadowsThisFrame = false;
    _reflection = nullptr;
    _split = {};
    _markedAt = _profiling ? Now(_profileCpu) : 0;
    BeginPassQueries();
    PrepareSceneTarget();
    glDepthMask(GL_TRUE);
    _clearPending = true;
    if (when == SceneClear::Now) ClearScene();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    _frontFaceClockwise = false;
    // Colour blends by coverage; alpha keeps the framebuffer opaque (1 stays 1).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    _blending = _additive = false;
}

void Renderer::ClearScene() {
    if (!_clearPending) return;
    _clearPending = false;
    glDepthMask(GL_TRUE);
    glClearColor(_clear.x, _clear.y, _clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::SetBlending(bool on, bool additive) {
    if (on != _blending) {
        if (on)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        _blending = on;
    }
    if (on && additive != _additive) {
        if (additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _additive = additive;
    }
}

void Renderer::SetScene(const CameraView& camera, const Lighting& lighting, const Fog& fog, const SkyGradient& sky) {
    _camera = camera;
    _lighting = lighting;
    _fog = fog;
    _fogMode = static_cast<int>(fog.mode);
    _skyGradient = sky;
    _viewProjection = camera.projection * camera.view;
    _viewMirrored = glm::determinant(glm::mat3(camera.view)) < 0;
    for (LitProgram& lit : _lit) lit.sceneSet = false;
    for (RingProgram& ring : _ring) ring.sceneSet = false;
}

void Renderer::SetSceneUniforms(ShaderProgram& program, bool lit) {
    program.Set("uViewProjection", _viewProjection);
    program.Set("uCameraPosition", _camera.position);
    program.Set("uFogColour", _fog.colour);
    program.Set("uFogLaw", FogLaw(_fog));
    if (!lit) return;
    AmbientColours ambient = ResolveAmbient(_lighting, _skyGradient);
    program.Set("uSunDirection", glm::normalize(-_lighting.sunDirection));
    program.Set("uSunColour", _lighting.sunColour * _lighting.sunIntensity);
    program.Set("uAmbientSky", ambient.sky);
    program.Set("uAmbientEquator", ambient.equator);
    program.Set("uAmbientGround", ambient.ground);
    program.Set("uReflectionIntensity", _reflectionIntensity);
    if (_shadowsThisFrame) {
        program.Set("uShadowMatrix", _shadowMatrix);
        program.Set("uShadowTexel", glm::vec2(1.0f / static_cast<float>(_shadowSize)));
        // About a texel of the map in world units, along the normal.
        float worldPerTexel =
            2.0f / (static_cast<float>(_shadowSize) * std::max(1e-6f, glm::length(glm::vec3(_shadowMatrix[0]))));
        program.Set("uShadowNormalOffset", 1.5f * worldPerTexel * 0.5f);
    }
}

void Renderer::ResizeShadowMaps() {
    int size = std::max(256, _quality.shadowMapSize);
    if (_shadowSize == size) return;
    for (ShadowMap* map : {&_shadowMap, &_shadowCache}) {
        glDeleteFramebuffers(1, &map->framebuffer);
        glDeleteTextures(1, &map->texture);
        glGenTextures(1, &map->texture);
        glBindTexture(GL_TEXTURE_2D, map->texture);
        // 24 bits, not 16: llvmpipe tests and samples a 32-bit texel at less cost than a 16-bit one.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &map->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    _shadowSize = size;
}

void Renderer::BindShadowTarget(const ShadowMap& map, const glm::mat4& lightViewProjection) {
    ResizeShadowMaps();
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // The faces towards the sun cast (of a closed mesh they are the nearer ones, which the
    // depth test keeps anyway: culling the others halves the rasterising), pushed back by
    // their slope: no acne. The light's view mirrors nothing; a mirroring model still does.
    _viewMirrored = false;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 1024.0f);  // the constant part: 4 steps of a 16-bit map, in 24-bit steps
    SetBlending(false);
    _depth->Use();
    _depth->Set("uLightViewProjection", lightViewProjection);
    _shadowMatrix = ShadowBias * lightViewProjection;
}

void Renderer::BeginShadowCache(const glm::mat4& lightViewProjection) {
    BindShadowTarget(_shadowCache, lightViewProjection);
    glClear(GL_DEPTH_BUFFER_BIT);
    _shadowFromCache = false;
}

void Renderer::BeginShadows(const glm::mat4& lightViewProjection, bool fromCache) {
    BindShadowTarget(_shadowMap, lightViewProjection);
    // From the cache: copied in only when something is drawn over it (else the lookups
    // read the cache itself).
    _shadowFromCache = fromCache;
    if (!fromCache) glClear(GL_DEPTH_BUFFER_BIT);
}

void Renderer::DrawShadowCasters(const GpuMesh& mesh, std::span<const glm::mat4> models) {
    if (models.empty()) return;
    if (_shadowFromCache) {
        // Same size and format: a software rasteriser copies the memory.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _shadowCache.framebuffer);
        glBlitFramebuffer(0, 0, _shadowSize, _shadowSize, 0, 0, _shadowSize, _shadowSize, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowMap.framebuffer);
        _shadowFromCache = false;
    }
    _shadowInstances.clear();
    for (const glm::mat4& model : models) _shadowInstances.push_back({.model = model});
    SetMirrored(models.front());
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_shadowInstances.size() * sizeof(MeshInstance)),
                 _shadowInstances.data(), GL_STREAM_DRAW);
    mesh.DrawInstanced(_instanceBuffer, 0, static_cast<int>(_shadowInstances.size()));
    glBindVertexArray(0);
    if (_profiling) _split.shadowDraws += 1;
}

void Renderer::EndShadows() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    _viewMirrored = glm::determinant(glm::mat3(_camera.view)) < 0;
    if (_multisampled)
        _multisampled->Bind();
    else if (_resolved)
        _resolved->Bind();
    else {
        glBindFramebuffer(GL_FRAMEBUFFER, _frameTarget);
        glViewport(0, 0, _viewport.x, _viewport.y);
    }
    _viewProjection = _camera.projection * _camera.view;
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, _shadowFromCache ? _shadowCache.texture : _shadowMap.texture);
    glActiveTexture(GL_TEXTURE0);
    _shadowsThisFrame = true;
    for (LitProgram& lit : _lit) lit.sceneSet = false;
}

void Renderer::DrawSky() { DrawSkyPass(false, -1.0f); }

void Renderer::DrawSkyBehind(float groundBelow, float groundReach) {
    DrawSkyPass(true, SkyFrom(groundBelow, groundReach));
}

float Renderer::SkyFrom(float groundBelow, float groundReach) const {
    // Below the horizon the ground stands in front of the sky out to its edge; the sky is
    // shaded from a little under the horizon up. The horizon is where level directions
    // land on screen, tilted down by the angle the ground's edge is seen under.
    glm::mat4 cameraToWorld = glm::inverse(_camera.view);
    glm::vec3 forward = -glm::vec3(cameraToWorld[2]);
    glm::vec3 right = glm::vec3(cameraToWorld[0]);
    glm::vec3 level{forward.x, 0, forward.z};
    if (glm::length(level) < 1e-3f) return -1.0f;  // looking straight up or down: all of it
    level = glm::normalize(level);
    glm::vec3 side = glm::normalize(glm::vec3(right.x, 0, right.z));
    float height = std::max(groundBelow, 0.5f);
    float down = height / std::max(groundReach, 1.0f);
    float lowest = 1.0f;
    for (float across : {-1.5f, -0.75f, 0.0f, 0.75f, 1.5f}) {
        glm::vec3 direction = glm::normalize(level + side * across);
        direction.y = -down;
        glm::vec4 clip = _viewProjection * glm::vec4(_camera.position + direction * 1000.0f, 1.0f);
        if (clip.w <= 0) continue;  // out of sight to the side
        lowest = std::min(lowest, clip.y / clip.w);
    }
    return std::clamp(lowest - 0.02f, -1.0f, 1.0f);
}

void Renderer::DrawSkyPass(bool behind, float from) {
    if (from >= 1.0f) return;  // the ground fills the view
    glDisable(GL_CULL_FACE);   // a band of the screen, whatever the front face is now
    // At the far plane: behind what is drawn, the depth test leaves only the open sky to shade.
    if (behind)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    SetBlending(false);
    _sky->Use();
    _sky->Set("uInverseViewProjection", glm::inverse(_viewProjection));
    _sky->Set("uCameraPosition", _camera.position);
    _sky->Set("uTop", _skyGradient.top);
    _sky->Set("uHorizon", _skyGradient.horizon);
    _sky->Set("uBottom", _skyGradient.bottom);
    _sky->Set("uFrom", from);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void Renderer::SetMirrored(const glm::mat4& model) {
    // A mirroring view (a left-handed world seen through GL's right-handed eye space) or a
    // mirroring model turns outward faces clockwise on screen; cull the real back faces.
    bool mirrored = Mirrors(model) != _viewMirrored;
    if (mirrored != _frontFaceClockwise) {
        glFrontFace(mirrored ? GL_CW : GL_CCW);
        _frontFaceClockwise = mirrored;
    }
}

void Renderer::SetReflection(const CubeTexture* environment, float intensity) {
    _reflection = intensity > 0 ? environment : nullptr;
    _reflectionIntensity = std::clamp(intensity, 0.0f, 1.0f);
    if (_reflection) _reflection->Bind(kReflectionUnit);
}

MeshInstance Renderer::InstanceOf(const glm::mat4& model, const Surface& surface) {
    return {.model = model,
            .colour = surface.colour,
            .emission = glm::vec4(surface.emission, std::clamp(surface.reflectivity, 0.0f, 1.0f)),
            .fillColour = surface.fillColour,
            .fillHeight = surface.fillHeight};
}

namespace {

bool Glows(const MeshInstance& instance) { return instance.fillHeight > -1e29f; }

}  // namespace

bool Renderer::SameDraw(const MeshInstance& a, const MeshInstance& b) {
    return Glows(a) == Glows(b) && (a.emission.w > 0) == (b.emission.w > 0) && (a.colour.w < 1) == (b.colour.w < 1) &&
           Mirrors(a.model) == Mirrors(b.model);
}

void Renderer::Draw(const GpuMesh& mesh, const glm::mat4& model, const Surface& surface) {
    MeshInstance instance = InstanceOf(model, surface);
    DrawInstances(mesh, {&instance, 1});
}

bool Renderer::FogReaches(float distance) const {
    switch (_fog.mode) {
        case FogMode::Off:
            return false;
        case FogMode::Linear:
            return distance > _fog.start;
        case FogMode::Exponential:
        case FogMode::ExponentialSquared:
            break;
    }
    return true;
}

void Renderer::DrawInstances(const GpuMesh& mesh, std::span<const MeshInstance> instances, bool fogged,
                             bool fogPerVertex) {
    if (instances.empty()) return;
    const MeshInstance& first = instances.front();
    // Only a glossy surface in a scene with an environment pays for the reflection.
    bool transparent = first.colour.w < 1.0f;
    LitVariant(Glows(first), _reflection && first.emission.w > 0, transparent, fogged, fogPerVertex);
    SetBlending(transparent);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    SetMirrored(first.model);
    // A fresh store for each draw: the driver need not wait for the draws still reading the last.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(), GL_STREAM_DRAW);
    mesh.DrawInstanced(_instanceBuffer, 0, static_cast<int>(instances.size()));
    glBindVertexArray(0);
    if (transparent) glDepthMask(GL_TRUE);
    if (_profiling) {
        _split.meshDraws += 1;
        _split.meshTriangles += static_cast<double>(mesh.IndexCount() / 3 * instances.size());
    }
}

int Renderer::GroundClearRows(float height) const {
    if (_fog.mode != FogMode::Linear || _camera.position.y <= height) return 0;
    // Where the ray through a point of the scene (x, y in -1..1) meets the ground, if it does.
    glm::mat4 toWorld = glm::inverse(_viewProjection);
    float start = _fog.start * 0.999f;
    auto nearEnough = [&](float x, float y) {
        glm::vec4 far = toWorld * glm::vec4(x, y, 1, 1);
        glm::vec3 direction = glm::vec3(far) / far.w - _camera.position;
        if (direction.y >= 0) return false;
        float along = (height - _camera.position.y) / direction.y;
        return glm::length(direction * along) <= start;
    };
    // The distance to the eye is convex over the ground, so a band of rows whose four corners
    // see the ground nearer than the fog's start sees all of it nearer.
    if (!nearEnough(-1, -1) || !nearEnough(1, -1)) return 0;
    float low = -1, high = 1;
    if (nearEnough(-1, 1) && nearEnough(1, 1)) return _sceneSize.y;
    for (int i = 0; i < 20; ++i) {
        float mid = 0.5f * (low + high);
        if (nearEnough(-1, mid) && nearEnough(1, mid))
            low = mid;
        else
            high = mid;
    }
    return static_cast<int>(std::floor((low + 1) * 0.5f * static_cast<float>(_sceneSize.y)));
}

void Renderer::DrawGround(const GpuMesh& mesh, std::span<const MeshInstance> instances, float height) {
    // Most of the ground is seen nearer than the fog begins, where it would only pay for
    // working out that the air is clear: those rows are drawn without the fog.
    int clear = std::min(GroundClearRows(height), _sceneSize.y);
    if (clear <= 0) {
        DrawInstances(mesh, instances);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, _sceneSize.x, clear);
    DrawInstances(mesh, instances, false);
    if (clear < _sceneSize.y) {
        glScissor(0, clear, _sceneSize.x, _sceneSize.y - clear);
        DrawInstances(mesh, instances);
    }
    glDisable(GL_SCISSOR_TEST);
}

bool Renderer::FogHoldsPerVertex(float triangleReach, float nearest) const {
    if (_fog.mode == FogMode::Off) return true;
    if (nearest <= 0) return false;
    // Across a triangle the distance to the camera bends away from the interpolated one by at
    // most reach² / (2 nearest) (its second derivative is at most one over the distance), and
    // no law, in the units the shaders scale the distance to, changes faster than it.
    return FogLaw(_fog).x * triangleReach * triangleReach / (2 * nearest) <= kFogVertexError;
}

void Renderer::DrawRing(const GpuMesh& mesh, const glm::mat4& model, const RingFill& ring) {
    RingProgram& program = RingVariant();
    ShaderProgram::Set(program.model, model);
    ShaderProgram::Set(program.fill, ring.fill);
    ShaderProgram::Set(program.fillColour, ring.fillColour);
    ShaderProgram::Set(program.emptyColour, ring.emptyColour);
    SetBlending(true);
    glDisable(GL_CULL_FACE);
    mesh.Draw();
    glEnable(GL_CULL_FACE);
}

void Renderer::DrawContactShadow(glm::vec3 centre, glm::vec2 halfSize, float strength) {
    if (strength <= 0) return;
    _blob->Use();
    _blob->Set("uViewProjection", _viewProjection);
    _blob->Set("uCentre", centre);
    _blob->Set("uHalfSize", halfSize);
    _blob->Set("uStrength", std::min(strength, 1.0f));
    SetBlending(true);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);  // on the ground it lies on, never fighting it for depth
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void Renderer::DrawParticles(std::span<const ParticleVertex> vertices, bool soft, bool additive, bool overUi) {
    if (vertices.empty()) return;
    if (overUi) glDisable(GL_DEPTH_TEST);
    ShaderProgram& particle = *_particle[soft ? 1 : 0];
    particle.Use();
    particle.Set("uViewProjection", _viewProjection);
    SetBlending(true, additive);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_particleVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    std::size_t bytes = vertices.size_bytes();
    if (bytes > _particleCapacity) {
        _particleCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    SetBlending(true, false);
}

void Renderer::PresentScene() {
    if (_presented) return;
    _presented = true;
    if (!_sceneOwnTarget) return;
    glDisable(GL_DEPTH_TEST);
    SetBlending(false);
    bool postSmooth = _quality.smoothEdges && !_multisampled;
    if (_multisampled && !_resolved) {
        _multisampled->ResolveInto(_frameTarget, _viewport);
    } else if (_sceneSize == _viewport && !postSmooth) {
        // Only to another buffer (the frame has no depth of its own, or ES's samples went
        // first to a buffer of their format): a plain copy, which llvmpipe does as one.
        if (_multisampled) _multisampled->ResolveInto(_resolved->Id(), _sceneSize);
        _resolved->ResolveInto(_frameTarget, _viewport);
    } else {
        if (_multisampled) _multisampled->ResolveInto(_resolved->Id(), _sceneSize);
        // Drawn rather than blitted: a software rasteriser's filtered blit costs nearly
        // twice this pass. Smoothing samples between four scene pixels; scaling up alone
        // samples at each pixel's centre. As a window-sized rectangle of two triangles,
        // texture in, colour out, no depth or blending, into a BGRA frame with no depth
        // buffer, llvmpipe scales it by its 8-bit path (lerps of whole rows) rather than
        // shading every pixel in floats: several times cheaper.
        glBindFramebuffer(GL_FRAMEBUFFER, _frameTarget);
        _present->Use();
        _present->Set("uShift", postSmooth ? 0.5f / glm::vec2(_sceneSize) : glm::vec2(0));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _resolved->ColourTexture());
        glViewport(0, 0, _viewport.x, _viewport.y);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(_emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glEnable(GL_CULL_FACE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _frameTarget);
    glViewport(0, 0, _viewport.x, _viewport.y);
    glEnable(GL_DEPTH_TEST);
}

UiRenderer& Renderer::BeginUi() {
    ClearScene();  // a frame that drew nothing still shows its clear colour
    PresentScene();
    Mark(RenderPass::Resolve);
    _ui->Begin(_viewport);
    return *_ui;
}

void Renderer::EndUi() {
    if (_profiling) _split.uiDraws += static_cast<double>(_ui->PendingDraws());
    _ui->End();
    _blending = true;  // the UI pass leaves blending on
    _additive = false;
    glEnable(GL_DEPTH_TEST);
}

void Renderer::DrawFullScreen() {
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
}

void Renderer::Finish() { glFinish(); }

void Renderer::SetProfiling(bool on, bool cpuTime, bool countFragments) {
    _profiling = on;
    _profileCpu = cpuTime;
    _countFragments = false;
#ifndef __EMSCRIPTEN__
    // ES counts no samples (only whether any passed).
    if (!on || !countFragments || _api != GraphicsApi::OpenGl33) return;
    if (epoxy_gl_version() < 46 && !epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) return;
    if (!_shadedQuery) {
        glGenQueries(1, &_shadedQuery);
        glGenQueries(1, &_passedQuery);
    }
    _countFragments = true;
#else
    (void)countFragments;
#endif
}

void Renderer::BeginPassQueries() {
#ifndef __EMSCRIPTEN__
    if (_queriesOpen) {  // the last pass of a frame ends with nothing marked after it
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_SAMPLES_PASSED);
    }
    _queriesOpen = _profiling && _countFragments;
    if (!_queriesOpen) return;
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, _shadedQuery);
    glBeginQuery(GL_SAMPLES_PASSED, _passedQuery);
#endif
}

void Renderer::EndPassQueries(RenderPass pass) {
#ifndef __EMSCRIPTEN__
    if (!_queriesOpen) return;
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glEndQuery(GL_SAMPLES_PASSED);
    _queriesOpen = false;
    GLuint64 shaded = 0, passed = 0;
    glGetQueryObjectui64v(_shadedQuery, GL_QUERY_RESULT, &shaded);
    glGetQueryObjectui64v(_passedQuery, GL_QUERY_RESULT, &passed);
    auto index = static_cast<std::size_t>(pass);
    _split.fragmentsShaded[index] += static_cast<double>(shaded);
    _split.samplesPassed[index] += static_cast<double>(passed);
    BeginPassQueries();
#else
    (void)pass;
#endif
}

void Renderer::Mark(RenderPass pass) {
    if (!_profiling) return;
    glFinish();
    EndPassQueries(pass);
    double now = Now(_profileCpu);
    double spent = now - _markedAt;
    _markedAt = now;
    switch (pass) {
        case RenderPass::Shadow:
            _split.shadow += spent;
            break;
        case RenderPass::Opaque:
            _split.opaque += spent;
            break;
        case RenderPass::Sky:
            _split.sky += spent;
            break;
        case RenderPass::Transparent:
            _split.transparent += spent;
            break;
        case RenderPass::Particles:
            _split.particles += spent;
            break;
        case RenderPass::Resolve:
            _split.resolve += spent;
            break;
        case RenderPass::Ui:
            _split.ui += spent;
            break;
    }
}

}  // namespace platform
