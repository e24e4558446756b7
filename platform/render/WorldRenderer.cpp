#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <glm/vector_relational.hpp>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ChargeProperties.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/gl/CubeTexture.h"
#include "platform/render/LabelLayout.h"

namespace platform {

namespace {

struct PropertyIds {
    int color = engine::Material::PropertyToID("_Color");
    int emission = engine::Material::PropertyToID("_EmissionColor");
    int fillThreshold = engine::Material::PropertyToID(engine::ChargeProperties::kStationFill);
    int fillColor = engine::Material::PropertyToID("_FillColor");
    int ringFill = engine::Material::PropertyToID(engine::ChargeProperties::kRingFill);
    int emptyColor = engine::Material::PropertyToID("_EmptyColor");
    int skyTop = engine::Material::PropertyToID("_TopColor");
    int skyHorizon = engine::Material::PropertyToID("_HorizonColor");
    int skyBottom = engine::Material::PropertyToID("_BottomColor");
    int skyTint = engine::Material::PropertyToID("_SkyTint");
    int groundColor = engine::Material::PropertyToID("_GroundColor");
    int additive = engine::Material::PropertyToID("_Additive");
    int soft = engine::Material::PropertyToID("_Soft");
    int glossiness = engine::Material::PropertyToID("_Glossiness");
};

const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// A slot without a material still takes the renderer-wide overrides.
engine::MaterialProperties ResolveSlot(const engine::Renderer& renderer, int slot) {
    if (slot < static_cast<int>(renderer.sharedMaterials.size())) return renderer.Resolve(slot);
    engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    return block;
}

bool Visible(const engine::Renderer& renderer) {
    return renderer.enabled && renderer.GetGameObject().ActiveInHierarchy();
}

// Below a UI element: part of a screen.
bool InUi(const engine::Transform& transform) {
    for (const engine::Transform* t = transform.Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<engine::RectTransform>()) return true;
    return false;
}

bool DrawsSomething(const engine::Transform& transform) {
    if (!transform.GetGameObject().ActiveInHierarchy()) return false;
    auto* mesh = transform.GetGameObject().GetComponent<engine::MeshRenderer>();
    if (mesh && Visible(*mesh)) return true;
    for (const engine::Transform* child : transform.Children())
        if (DrawsSomething(*child)) return true;
    return false;
}

}  // namespace

SkyGradient WorldRenderer::SkyOf(const engine::RenderSettings& settings) {
    SkyGradient sky;
    if (!settings.skybox) return sky;
    const auto& p = settings.skybox->properties;
    const auto& ids = Ids();
    auto pick = [&](int id, int alternative, glm::vec3 fallback) {
        if (auto c = p.FindColor(id)) return glm::vec3(*c);
        if (auto c = p.FindColor(alternative)) return glm::vec3(*c);
        return fallback;
    };
    sky.top = pick(ids.skyTop, ids.skyTint, sky.top);
    sky.bottom = pick(ids.skyBottom, ids.groundColor, sky.bottom);
    sky.horizon = pick(ids.skyHorizon, ids.skyHorizon, glm::mix(sky.top, sky.bottom, 0.5f));
    return sky;
}

Lighting WorldRenderer::LightingOf(const engine::RenderSettings& settings) {
    Lighting lighting;
    const engine::Light* sun = settings.sun.Get();
    if (sun && sun->enabled && sun->GetGameObject().ActiveInHierarchy()) {
        lighting.sunDirection = sun->GetTransform().Forward();
        lighting.sunColour = glm::vec3(sun->color);
        lighting.sunIntensity = sun->intensity;
    } else {
        lighting.sunIntensity = 0;  // no sun: ambient light only
    }
    switch (settings.ambientMode) {
        case engine::AmbientMode::Flat:
            lighting.ambientMode = AmbientMode::Flat;
            break;
        case engine::AmbientMode::Trilight:
            lighting.ambientMode = AmbientMode::Trilight;
            break;
        // A custom environment is a cube map we do not sample; the sky stands in for it.
        case engine::AmbientMode::Skybox:
        case engine::AmbientMode::Custom:
            lighting.ambientMode = AmbientMode::Skybox;
            break;
    }
    lighting.ambientColour = glm::vec3(settings.ambientLight);
    lighting.skyColour = glm::vec3(settings.ambientSkyColor);
    lighting.equatorColour = glm::vec3(settings.ambientEquatorColor);
    lighting.groundColour = glm::vec3(settings.ambientGroundColor);
    lighting.ambientIntensity = settings.ambientIntensity;
    return lighting;
}

Fog WorldRenderer::FogOf(const engine::RenderSettings& settings) {
    Fog fog;
    fog.colour = glm::vec3(settings.fogColor);
    fog.start = settings.fogStartDistance;
    fog.end = settings.fogEndDistance;
    fog.density = settings.fogDensity;
    if (!settings.fog) {
        fog.mode = FogMode::Off;
        return fog;
    }
    switch (settings.fogMode) {
        case engine::FogMode::Linear:
            fog.mode = FogMode::Linear;
            break;
        case engine::FogMode::Exponential:
            fog.mode = FogMode::Exponential;
            break;
        case engine::FogMode::ExponentialSquared:
            fog.mode = FogMode::ExponentialSquared;
            break;
    }
    return fog;
}

namespace {

struct Alignment {
    TextAlign horizontal;
    VerticalAlign vertical;
    glm::vec2 pivot;
};

Alignment AlignmentOf(engine::TextAlignment alignment) {
    glm::vec2 pivot = engine::TextLabel::AlignmentPivot(alignment);
    TextAlign h = pivot.x < 0.25f ? TextAlign::Left : pivot.x > 0.75f ? TextAlign::Right : TextAlign::Centre;
    VerticalAlign v = pivot.y > 0.75f   ? VerticalAlign::Top
                      : pivot.y < 0.25f ? VerticalAlign::Bottom
                                        : VerticalAlign::Middle;
    return {h, v, pivot};
}

// World labels change size every frame as things move; a few sizes keep the atlases few.
int QuantisedTextSize(float pixels) {
    static constexpr std::array<int, 17> sizes{8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};
    for (int size : sizes)
        if (pixels <= size * 1.08f) return size;
    return sizes.back();
}

// How far the widest triangle reaches from its centre to its corners.
float TriangleReach(const MeshData& data) {
    float reach = 0;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        std::array<glm::vec3, 3> corner{};
        for (std::size_t k = 0; k < 3; ++k) corner[k] = data.vertices[data.indices[i + k]].position;
        glm::vec3 centre = (corner[0] + corner[1] + corner[2]) / 3.0f;
        for (const glm::vec3& c : corner) reach = std::max(reach, glm::length(c - centre));
    }
    return reach;
}

// The most a model matrix stretches any length.
float LargestScale(const glm::mat4& model) {
    return std::max(
        {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
}

}  // namespace

struct WorldRenderer::SceneCamera {
    engine::Camera* camera = nullptr;
    CameraView view;
};

WorldRenderer::WorldRenderer(Renderer& renderer, FontCache& fonts)
    : _renderer(renderer), _text(fonts), _camera(std::make_unique<SceneCamera>()) {}

WorldRenderer::~WorldRenderer() = default;

engine::Light* WorldRenderer::BrightestLight(const engine::World& world) {
    engine::Light* brightest = nullptr;
    for (engine::Light* light : world.FindObjectsOfType<engine::Light>())
        if (light->enabled && light->GetGameObject().ActiveInHierarchy() &&
            (!brightest || light->intensity > brightest->intensity))
            brightest = light;
    return brightest;
}

float WorldRenderer::FillHeight(float threshold, float bottom, float top) {
    return bottom + threshold / engine::ChargeProperties::kStationFull * (top - bottom);
}

void WorldRenderer::Draw(engine::World& world, glm::ivec2 viewport) {
    if (viewport.x <= 0 || viewport.y <= 0) return;  // nothing to draw into (minimised)
    ++_frame;
    engine::RenderSettings settings = world.Get<engine::RenderSettings>();
    if (!settings.sun) settings.sun = BrightestLight(world);
    engine::Camera* camera = engine::Camera::Main(world);
    _camera->camera = camera;
    bool sky = !camera || camera->clearFlags == engine::CameraClearFlags::Skybox;
    glm::vec3 clear = camera ? glm::vec3(camera->backgroundColor) : glm::vec3(0);
    _renderer.BeginFrame(viewport, clear, Renderer::SceneClear::Later);
    if (camera) {
        _camera->view.view = camera->ViewMatrix();
        _camera->view.projection = camera->ProjectionMatrix();
        _camera->view.position = camera->GetTransform().Position();
        Lighting lighting = LightingOf(settings);
        _renderer.SetScene(_camera->view, lighting, FogOf(settings), SkyOf(settings));
        _renderer.SetReflection(Environment(settings), settings.reflectionIntensity);
        CollectMeshes(world);
        DrawShadows(lighting);
        _renderer.ClearScene();
        _renderer.Mark(RenderPass::Shadow);
        DrawOpaque();
        _renderer.Mark(RenderPass::Opaque);
        if (sky && _ground)
            _renderer.DrawSkyBehind(_ground->below, _ground->reach);
        else if (sky)
            _renderer.DrawSkyBehind();
        _renderer.Mark(RenderPass::Sky);
        DrawContactShadows(world);
        for (const MeshDraw& draw : _transparent) {
            MeshInstance instance = Renderer::InstanceOf(draw.model, draw.surface);
            _renderer.DrawInstances(*draw.mesh, {&instance, 1}, draw.fogged, draw.fogPerVertex);
        }
        DrawRings(world);  // blended, so after everything behind them
        _renderer.Mark(RenderPass::Transparent);
        DrawParticles(world, false);
        _renderer.Mark(RenderPass::Particles);
    }
    _renderer.BeginUi();
    _drawnLabels.clear();
    if (camera) DrawWorldLabels(world, viewport);
    DrawUi(world);
    DrawHapticCue(world, viewport);
    _renderer.EndUi();
    _renderer.Mark(RenderPass::Ui);
    if (camera) {
        DrawParticles(world, true);  // a screen's own effects (confetti) over the screen
        _renderer.Mark(RenderPass::Particles);
    }
    DropUnusedMeshes();
}

const WorldRenderer::CachedMesh& WorldRenderer::Upload(const engine::MeshRef& mesh) {
    auto found = _meshes.find(mesh.get());
    // The same address may be a new mesh once the old one is gone.
    if (found != _meshes.end() && found->second.source.lock() == mesh) {
        found->second.lastUsedFrame = _frame;
        return found->second;
    }
    CachedMesh cached;
    cached.source = mesh;
    cached.lastUsedFrame = _frame;
    if (!mesh->model && mesh->parts.size() == 1 && mesh->parts.front().primitive == engine::PrimitiveType::Plane)
        cached.plane = engine::Mesh::PartMatrix(mesh->parts.front());
    engine::MeshGeometry geometry = engine::MeshGeometry::Build(*mesh);
    if (!geometry.vertices.empty()) {
        cached.boundsMin = cached.boundsMax = geometry.vertices.front().position;
        for (const auto& v : geometry.vertices) {
            cached.boundsMin = glm::min(cached.boundsMin, v.position);
            cached.boundsMax = glm::max(cached.boundsMax, v.position);
        }
        cached.bottom = cached.boundsMin.y;
        cached.top = cached.boundsMax.y;
    }
    // One GPU mesh per material slot: the sections of a slot share a draw.
    std::map<int, MeshData> bySlot;
    for (const auto& section : geometry.sections) {
        MeshData& data = bySlot[section.materialSlot];
        std::map<std::uint32_t, std::uint32_t> remap;
        for (std::uint32_t i = 0; i < section.indexCount; ++i) {
            std::uint32_t source = geometry.indices[section.firstIndex + i];
            auto [at, added] = remap.emplace(source, static_cast<std::uint32_t>(data.vertices.size()));
            if (added) {
                const auto& v = geometry.vertices[source];
                data.vertices.push_back({v.position, v.normal, v.color, glm::vec2(0)});
            }
            data.indices.push_back(at->second);
        }
    }
    for (auto& [slot, data] : bySlot)
        cached.slots.push_back({slot, std::make_unique<GpuMesh>(data), TriangleReach(data)});
    return _meshes.insert_or_assign(mesh.get(), std::move(cached)).first->second;
}

const CubeTexture* WorldRenderer::Environment(const engine::RenderSettings& settings) {
    if (settings.defaultReflectionMode != engine::DefaultReflectionMode::Custom || !settings.customReflection ||
        !settings.customReflection->image) {
        return nullptr;
    }
    const engine::ImageFileRef& image = settings.customReflection->image;
    if (_environment && _environmentSource.lock() == image) return _environment.get();
    if (image->Width() != 6 * image->Height())
        throw std::invalid_argument(fmt::format("cube map '{}': {}x{} is not six square faces side by side",
                                                settings.customReflection->Path(), image->Width(), image->Height()));
    _environment = std::make_unique<CubeTexture>(image->Height(), image->Pixels().data());
    _environmentSource = image;
    return _environment.get();
}

void WorldRenderer::DropUnusedMeshes() {
    // Meshes nobody drew for a while and that are gone from the content are let go.
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired() && _frame - it->second.lastUsedFrame > 60) {
            it = _meshes.erase(it);
            _shadowCache.Forget();  // a new mesh may come to the same address
        } else
            ++it;
    }
}

namespace {

// Whether a world box reaches into the camera's frustum: tested against each of its six
// planes by the box's corner farthest along the plane's normal. Conservative: a box near a
// corner of the frustum may pass while outside.
bool InFrustum(const glm::mat4& viewProjection, const Bounds& bounds) {
    glm::vec4 w{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]};
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec4 row{viewProjection[0][axis], viewProjection[1][axis], viewProjection[2][axis],
                      viewProjection[3][axis]};
        for (glm::vec4 plane : {w + row, w - row}) {
            glm::vec3 normal{plane};
            glm::vec3 farthest =
                glm::mix(bounds.min, bounds.max, glm::vec3(glm::greaterThanEqual(normal, glm::vec3(0))));
            if (glm::dot(normal, farthest) + plane.w < 0) return false;
        }
    }
    return true;
}

// How far all round the eye the unit Plane, where `placement` puts it, is sure to cover
// what is below: none when it is not level, faces down or the eye is not above it.
std::optional<float> PlaneReach(const glm::mat4& placement, glm::vec3 eye) {
    constexpr std::array<glm::vec2, 4> kCorners{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    std::array<glm::vec3, 4> corner{};
    for (std::size_t i = 0; i < 4; ++i)
        corner[i] = glm::vec3(placement * glm::vec4(kCorners[i].x, 0, kCorners[i].y, 1));
    glm::vec3 normal = glm::cross(corner[3] - corner[0], corner[1] - corner[0]);  // its front face's
    if (normal.y <= 0 || glm::length(glm::vec2(normal.x, normal.z)) > 1e-4f * normal.y) return std::nullopt;
    if (eye.y <= corner[0].y) return std::nullopt;
    // The distance from the eye's foot to each edge, positive inside (the corners turn the
    // same way round as the placement does).
    auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    float turn = cross(flat(corner[1] - corner[0]), flat(corner[2] - corner[1])) > 0 ? 1.0f : -1.0f;
    float reach = 1e30f;
    for (std::size_t i = 0; i < 4; ++i) {
        glm::vec2 from = flat(corner[i]), edge = flat(corner[(i + 1) % 4]) - from;
        if (glm::length(edge) < 1e-6f) return std::nullopt;
        reach = std::min(reach, turn * cross(edge, flat(eye) - from) / glm::length(edge));
    }
    if (reach <= 0) return std::nullopt;
    return reach;
}

}  // namespace

void WorldRenderer::CollectMeshes(engine::World& world) {
    const auto& ids = Ids();
    _opaque.clear();
    _transparent.clear();
    glm::vec3 eye = _camera->view.position;
    // Out of the view a mesh costs its triangles all the same (a software renderer sets up
    // each one): only shadow casters are kept, for the shadows they throw into the view.
    glm::mat4 viewProjection = _camera->view.projection * _camera->view.view;
    _ground.reset();
    world.ForEachGameObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        auto* renderer = object.GetComponent<engine::MeshRenderer>();
        auto* filter = object.GetComponent<engine::MeshFilter>();
        if (!renderer || !filter || !filter->mesh || !Visible(*renderer)) return;
        const CachedMesh& mesh = Upload(filter->mesh);
        const glm::mat4& model = object.GetTransform().LocalToWorld();
        Bounds bounds = Bounds{mesh.boundsMin, mesh.boundsMax}.Transformed(model);
        float distance = glm::length(bounds.Centre() - eye);
        bool inView = InFrustum(viewProjection, bounds);
        // Whole meshes nearer than where the fog begins skip its cost at every pixel.
        bool fogged =
            _renderer.FogReaches(glm::length(glm::max(glm::abs(eye - bounds.min), glm::abs(eye - bounds.max))));
        float nearest = glm::length(glm::clamp(eye, bounds.min, bounds.max) - eye);
        float scale = LargestScale(model);
        bool opaque = true;
        std::size_t firstOpaque = _opaque.size();
        for (const Slot& slot : mesh.slots) {
            bool fogPerVertex = fogged && _renderer.FogHoldsPerVertex(slot.triangleReach * scale, nearest);
            engine::MaterialProperties p = ResolveSlot(*renderer, slot.materialSlot);
            Surface surface;
            if (auto c = p.FindColor(ids.color)) surface.colour = *c;
            if (auto e = p.FindColor(ids.emission)) surface.emission = glm::vec3(*e);
            if (auto threshold = p.FindFloat(ids.fillThreshold)) {
                surface.fillHeight = FillHeight(*threshold, mesh.bottom, mesh.top);
                if (auto f = p.FindColor(ids.fillColor)) surface.fillColour = *f;
            }
            if (auto g = p.FindFloat(ids.glossiness)) surface.reflectivity = std::clamp(*g, 0.0f, 1.0f);
            // Opaque by its farthest point: the broad ground comes after what stands on it.
            if (surface.colour.w >= 1.0f) {
                _opaque.push_back({slot.mesh.get(), model, surface, bounds, distance + bounds.Radius(), inView, fogged,
                                   fogPerVertex});
            } else {
                opaque = false;
                if (inView)
                    _transparent.push_back(
                        {slot.mesh.get(), model, surface, bounds, -distance, inView, fogged, fogPerVertex});
            }
        }
        if (mesh.plane && inView && opaque && NoteGround(model * *mesh.plane))
            for (std::size_t i = firstOpaque; i < _opaque.size(); ++i) _opaque[i].ground = (model * *mesh.plane)[3].y;
    });
    auto byOrder = [](const MeshDraw& a, const MeshDraw& b) { return a.order < b.order; };
    std::stable_sort(_opaque.begin(), _opaque.end(), byOrder);
    std::stable_sort(_transparent.begin(), _transparent.end(), byOrder);
}

bool WorldRenderer::NoteGround(const glm::mat4& placement) {
    glm::vec3 eye = _camera->view.position;
    std::optional<float> reach = PlaneReach(placement, eye);
    if (!reach) return false;
    float below = eye.y - placement[3].y;
    // Beyond the far plane the ground is not drawn.
    float farPlane = _camera->camera->farClipPlane;
    *reach = std::min(*reach, std::sqrt(std::max(farPlane * farPlane - below * below, 0.0f)) * 0.99f);
    if (!_ground || *reach > _ground->reach) _ground = Ground{below, *reach};
    return true;
}

void WorldRenderer::DrawOpaque() {
    // A software renderer pays dearly per draw: the copies of a mesh go in one draw, the
    // groups in the order of their nearest copy and the copies in each front to back, so the
    // ground, one broad copy, still comes after what stands on it.
    _groupCount = 0;
    for (const MeshDraw& draw : _opaque) {
        if (!draw.inView) continue;
        MeshInstance instance = Renderer::InstanceOf(draw.model, draw.surface);
        auto end = _groups.begin() + static_cast<std::ptrdiff_t>(_groupCount);
        auto group = std::find_if(_groups.begin(), end, [&](const InstanceGroup& g) {
            return g.mesh == draw.mesh && g.fogged == draw.fogged && g.fogPerVertex == draw.fogPerVertex &&
                   g.ground == draw.ground && Renderer::SameDraw(g.instances.front(), instance);
        });
        if (group == end) {
            if (_groupCount == _groups.size()) _groups.emplace_back();
            group = _groups.begin() + static_cast<std::ptrdiff_t>(_groupCount++);
            group->mesh = draw.mesh;
            group->fogged = draw.fogged;
            group->fogPerVertex = draw.fogPerVertex;
            group->ground = draw.ground;
            group->instances.clear();
        }
        group->instances.push_back(instance);
    }
    for (std::size_t i = 0; i < _groupCount; ++i) {
        const InstanceGroup& group = _groups[i];
        if (group.ground && group.fogged)
            _renderer.DrawGround(*group.mesh, group.instances, *group.ground);
        else
            _renderer.DrawInstances(*group.mesh, group.instances, group.fogged, group.fogPerVertex);
    }
}

namespace {

// What casts the sun's shadow: things that stand up, not the ground, the road's paint or
// the boards they stand on.
bool CastsShadow(const Bounds& bounds) {
    glm::vec3 size = bounds.max - bounds.min;
    return size.y > 0.15f && std::max(size.x, size.z) < 20.0f;
}

// The space a caster's shadow can fill: its box drawn out along the sun's rays down to the
// ground (or its own foot, if lower), where what it darkens stands. A tall caster out of
// the view still throws a long shadow into it.
Bounds ShadowReach(const Bounds& bounds, glm::vec3 sunDirection) {
    glm::vec3 along = glm::normalize(sunDirection);
    if (along.y > -1e-3f) return bounds;  // a sun at or over the horizon lights nothing below
    float floor = std::min(0.0f, bounds.min.y);
    glm::vec3 reach = along * ((bounds.max.y - floor) / -along.y);
    return {glm::min(bounds.min, bounds.min + reach), glm::max(bounds.max, bounds.max + reach)};
}

// Whether any of a box lies within `distance` of `eye`.
bool WithinReach(const Bounds& bounds, glm::vec3 eye, float distance) {
    return glm::length(glm::clamp(eye, bounds.min, bounds.max) - eye) <= distance;
}

}  // namespace

void WorldRenderer::DrawShadows(const Lighting& lighting) {
    const RenderQuality& quality = _renderer.Quality();
    glm::mat4 viewProjection = _camera->view.projection * _camera->view.view;
    _casters.clear();
    _casterBounds.clear();
    if (quality.shadows && lighting.sunIntensity > 0)
        for (const MeshDraw& draw : _opaque) {
            if (!CastsShadow(draw.bounds)) continue;
            Bounds reach = ShadowReach(draw.bounds, lighting.sunDirection);
            if (InFrustum(viewProjection, reach) &&
                WithinReach(reach, _camera->view.position, quality.shadowDistance)) {
                _casters.push_back({draw.mesh, draw.model});
                _casterBounds.push_back(draw.bounds);
            }
        }
    std::optional<glm::mat4> light = FitShadow(lighting.sunDirection, _casterBounds, quality.shadowMapSize);
    if (!light) {
        _shadowCache.Forget();  // whatever it held may be gone by the next frame with shadows
        return;
    }
    _shadowCache.Update(_casters, *light, quality.shadowMapSize);
    if (_shadowCache.RedrawCache()) {
        _renderer.BeginShadowCache(*light);
        for (const ShadowBatch& batch : _shadowCache.Settled()) _renderer.DrawShadowCasters(*batch.mesh, batch.models);
    }
    _renderer.BeginShadows(*light, _shadowCache.UsesCache());
    for (const ShadowBatch& batch : _shadowCache.Moving()) _renderer.DrawShadowCasters(*batch.mesh, batch.models);
    _renderer.EndShadows();
}

void WorldRenderer::DrawContactShadows(engine::World& world) {
    world.ForEachGameObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        auto* body = object.GetComponent<engine::Rigidbody>();
        if (!body) return;
        // Only a body something is drawn for: a car between its drives shows none.
        if (!DrawsSomething(object.GetTransform())) return;
        const engine::Transform& transform = object.GetTransform();
        glm::vec2 half{0.9f};
        if (auto* box = object.GetComponent<engine::BoxCollider>()) {
            glm::vec3 scale = transform.LossyScale();
            half = glm::vec2(std::abs(box->Size().x * scale.x), std::abs(box->Size().z * scale.z)) * 0.62f;
        }
        glm::vec3 position = transform.Position();
        float lift = std::max(0.0f, position.y);
        float strength = 0.42f * std::clamp(1.0f - lift / 3.0f, 0.0f, 1.0f);
        glm::vec3 centre{position.x, std::min(position.y, 0.0f) + 0.07f, position.z};
        // The footprint turns with the body about y.
        glm::vec3 forward = glm::vec3(transform.LocalToWorld()[2]);
        if (std::abs(forward.x) > std::abs(forward.z)) std::swap(half.x, half.y);
        _renderer.DrawContactShadow(centre, half * (1.0f + lift * 0.15f), strength);
    });
}

void WorldRenderer::DrawRings(engine::World& world) {
    const auto& ids = Ids();
    world.ForEachGameObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        auto* renderer = object.GetComponent<engine::ParticleSystemRenderer>();
        if (!renderer || !Visible(*renderer)) return;
        engine::MaterialProperties p = ResolveSlot(*renderer, 0);
        auto fill = p.FindFloat(ids.ringFill);
        if (!fill) return;  // an effect of particles (DrawParticles)
        RingFill ring;
        ring.fill = std::clamp(*fill, 0.0f, 1.0f);
        if (auto c = p.FindColor(ids.color)) ring.fillColour = *c;
        if (auto c = p.FindColor(ids.emptyColor)) ring.emptyColour = *c;
        _renderer.DrawRing(object.GetTransform().LocalToWorld(), ring);
    });
}

void WorldRenderer::DrawParticles(engine::World& world, bool overUi) {
    const auto& ids = Ids();
    glm::mat4 cameraToWorld = glm::inverse(_camera->view.view);
    glm::vec3 right = glm::normalize(glm::vec3(cameraToWorld[0]));
    glm::vec3 up = glm::normalize(glm::vec3(cameraToWorld[1]));
    glm::vec3 eye = _camera->view.position;
    world.ForEachGameObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        auto* renderer = object.GetComponent<engine::ParticleSystemRenderer>();
        auto* system = object.GetComponent<engine::ParticleSystem>();
        if (!renderer || !system || !Visible(*renderer) || system->Particles().empty()) return;
        if (InUi(object.GetTransform()) != overUi) return;
        engine::MaterialProperties p = ResolveSlot(*renderer, 0);
        if (p.FindFloat(ids.ringFill)) return;  // the charge ring (DrawRings)
        glm::vec4 tint = p.FindColor(ids.color).value_or(glm::vec4(1));
        bool additive = p.FindFloat(ids.additive).value_or(0.0f) > 0.5f;
        bool soft = p.FindFloat(ids.soft).value_or(1.0f) > 0.5f;
        bool stretched = renderer->renderMode == engine::ParticleRenderMode::Stretched;
        _particleVertices.clear();
        for (const auto& particle : system->Particles()) {
            glm::vec4 colour = system->ColorOf(particle) * tint;
            float half = system->SizeOf(particle) * 0.5f;
            if (colour.w <= 0.0f || half <= 0.0f) continue;
            glm::vec3 across = right * half, along = up * half;
            float speed = glm::length(particle.velocity);
            if (stretched && speed > 1e-4f) {
                glm::vec3 axis = particle.velocity / speed;
                glm::vec3 side = glm::cross(axis, particle.position - eye);
                if (glm::length(side) > 1e-5f) {
                    across = glm::normalize(side) * half;
                    along = axis * (half + speed * renderer->lengthScale * 0.5f);
                }
            }
            glm::vec3 c = particle.position;
            ParticleVertex a{c - across - along, {-1, -1}, colour}, b{c + across - along, {1, -1}, colour},
                d{c + across + along, {1, 1}, colour}, e{c - across + along, {-1, 1}, colour};
            _particleVertices.insert(_particleVertices.end(), {a, b, d, a, d, e});
        }
        _renderer.DrawParticles(_particleVertices, soft, additive, overUi);
    });
}

namespace {

// Whether a nearer solid body stands between the camera and the label's anchor (the
// label's own object and its parents do not count: a car does not hide its own money).
// Triggers are left out: a windmill's pick-up box is far wider than its tower, and would
// hide the levels of every row behind the first.
bool AnchorHidden(engine::World& world, const engine::Camera& camera, const engine::Transform& label) {
    auto* physics = world.TryGet<engine::Physics>();
    if (!physics || camera.orthographic) return false;
    const glm::vec3 from = camera.GetTransform().Position(), to = label.Position();
    const float distance = glm::length(to - from);
    if (distance < 1e-3f) return false;
    auto hit = physics->Raycast({from, to - from}, distance * 0.98f, engine::LayerMask::Everything(),
                                engine::QueryTriggers::Ignore);
    if (!hit || !hit->collider) return false;
    const engine::Transform& by = hit->collider->GetTransform();
    return !label.IsChildOf(by) && &by != &label;
}

}  // namespace

void WorldRenderer::DrawWorldLabels(engine::World& world, glm::ivec2 viewport) {
    engine::Camera& camera = *_camera->camera;
    struct Placed {
        engine::TextLabel* label;
        glm::vec3 screen;
        TextStyle style;
        std::string lines;
    };
    std::vector<Placed> placed;
    std::vector<LabelBox> boxes;
    // A label keeps clear of the screen's sides; a long one (the merge hint on a phone)
    // breaks into lines across that room rather than running off the screen.
    const float side = 0.04f * static_cast<float>(viewport.x);
    const float room = static_cast<float>(viewport.x) - 2 * side;
    float tanHalf = std::tan(glm::radians(camera.VerticalFieldOfView()) * 0.5f);
    world.ForEachGameObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy() || object.GetComponent<engine::RectTransform>()) return;
        auto* label = object.GetComponent<engine::TextLabel>();
        if (!label || !label->enabled || label->text.empty()) return;
        glm::vec3 screen = camera.WorldToScreenPoint(object.GetTransform().Position());
        if (screen.z <= camera.nearClipPlane) return;
        float pixelsPerUnit =
            camera.orthographic ? viewport.y / (2 * camera.orthographicSize) : viewport.y / (2 * screen.z * tanHalf);
        float pixels = label->size * pixelsPerUnit;
        if (pixels < 4) return;  // too far away to read
        if (AnchorHidden(world, camera, object.GetTransform())) return;
        Alignment a = AlignmentOf(label->alignment);
        TextStyle style{.size = QuantisedTextSize(pixels),
                        .weight = FontWeight::Bold,
                        .colour = label->color,
                        .align = a.horizontal,
                        .verticalAlign = a.vertical};
        std::string lines = _text.Wrap(label->text, style, room);
        boxes.push_back({glm::vec2(screen), _text.Measure(lines, style), a.pivot, screen.z});
        placed.push_back({label, screen, style, std::move(lines)});
    });
    std::vector<std::optional<glm::vec2>> at = LabelLayout::Place(boxes, glm::vec2(viewport), 2, side);
    _drawnLabels.clear();
    for (std::size_t i = 0; i < at.size(); ++i)
        if (at[i]) {
            glm::vec2 min = *at[i] - boxes[i].pivot * boxes[i].size;
            _drawnLabels.push_back({min, min + boxes[i].size, placed[i].label->text});
        }
    // Far ones first, so that where a nearer label's shadow reaches a farther one it lies on top.
    std::vector<std::size_t> order(placed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return placed[a].screen.z > placed[b].screen.z; });
    for (std::size_t i : order) {
        if (!at[i]) continue;
        const Placed& p = placed[i];
        // A soft shadow keeps light text readable against the sky and the ground.
        TextStyle shadow = p.style;
        shadow.colour = {0, 0, 0, 0.55f * p.label->color.w};
        float offset = std::max(1.0f, std::round(p.style.size / 16.0f));
        _renderer.Ui().DrawText(_text.Build(p.lines, *at[i] + glm::vec2(offset, -offset), shadow));
        _renderer.Ui().DrawText(_text.Build(p.lines, *at[i], p.style));
    }
}

void WorldRenderer::DrawUi(engine::World& world) {
    UiRenderer& ui = _renderer.Ui();
    for (const engine::UiDrawItem& item : world.Get<engine::UiSystem>().DrawList()) {
        if (item.graphic) {
            ui.DrawRect(item.screenRect.min, item.screenRect.Size(), item.color);
            continue;
        }
        const engine::TextLabel& label = *item.label;
        if (label.text.empty()) continue;
        Alignment a = AlignmentOf(label.alignment);
        int size = std::max(1, static_cast<int>(std::lround(label.size * item.scale)));
        TextStyle style{.size = size,
                        .weight = FontWeight::Bold,
                        .colour = item.color,
                        .align = a.horizontal,
                        .verticalAlign = a.vertical};
        glm::vec2 anchor = item.screenRect.min + a.pivot * item.screenRect.Size();
        ui.DrawText(_text.Build(label.text, anchor, style));
    }
}

void WorldRenderer::DrawHapticCue(engine::World& world, glm::ivec2 viewport) {
    if (!_cue) return;
    double age = world.GetTime().RealtimeAsDouble() - _cue->realtime;
    if (age < 0 || age > kHapticCueSeconds) {
        if (age > kHapticCueSeconds) _cue.reset();
        return;
    }
    float fade = 1.0f - static_cast<float>(age / kHapticCueSeconds);
    UiRenderer& ui = _renderer.Ui();
    glm::vec2 size = glm::vec2(viewport);
    // A player sees a faint pulse at the screen's edge, never words: the desktop has no
    // motor, and the kind of pulse is in the log for whoever needs it.
    float edge = std::max(2.0f, size.y * 0.004f);
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 0.22f * fade};
    ui.DrawFrame({0, 0}, size, edge, colour);
}

}  // namespace platform
