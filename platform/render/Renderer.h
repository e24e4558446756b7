// Renderer: draws a frame into whatever framebuffer is bound: the sky gradient, lit and
// fogged meshes, the station fill glow and the car's charge ring, then the UI pass.
//
//   renderer.BeginFrame(size);                       clear, depth test on
//   renderer.SetScene(camera, lighting, fog, sky);   per-frame uniforms
//   renderer.DrawSky();
//   renderer.Draw(PrimitiveShape::Box, model, surface);  ...
//   auto& ui = renderer.BeginUi();  ui.DrawRect(...); ui.DrawText(...);  renderer.EndUi();
//
// It owns the shader programs and the GPU copies of the built-in primitives; other meshes
// are uploaded as GpuMesh by their owner. Needs a current GL context for its whole life.
#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/gl/GpuMesh.h"
#include "platform/gl/GraphicsApi.h"
#include "platform/render/CameraView.h"
#include "platform/render/Primitives.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/UiRenderer.h"

namespace platform {

class ShaderProgram;

class Renderer {
public:
    explicit Renderer(GraphicsApi api);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    GraphicsApi Api() const { return _api; }

    void BeginFrame(glm::ivec2 viewportSize, glm::vec3 clearColour = {0, 0, 0});
    void SetScene(const CameraView& camera, const Lighting& lighting, const Fog& fog, const SkyGradient& sky);
    void DrawSky();
    // The same after the opaque meshes: only the pixels they left open are shaded (cheaper).
    void DrawSkyBehind();
    void Draw(const GpuMesh& mesh, const glm::mat4& model, const Surface& surface);
    void Draw(PrimitiveShape shape, const glm::mat4& model, const Surface& surface) {
        Draw(Mesh(shape), model, surface);
    }
    // Seen from both sides.
    void DrawRing(const GpuMesh& mesh, const glm::mat4& model, const RingFill& ring);
    void DrawRing(const glm::mat4& model, const RingFill& ring) { DrawRing(Mesh(PrimitiveShape::Ring), model, ring); }

    UiRenderer& BeginUi();
    void EndUi();
    UiRenderer& Ui() { return *_ui; }

    // Waits until everything queued is drawn (for timing; reading pixels waits by itself).
    static void Finish();

    const GpuMesh& Mesh(PrimitiveShape shape) const { return *_primitives[static_cast<std::size_t>(shape)]; }
    glm::ivec2 ViewportSize() const { return _viewport; }

private:
    struct MeshUniforms {
        int model, viewProjection, normalMatrix;
    };
    void SetSceneUniforms(ShaderProgram& program, const Fog& fog);
    void DrawSkyPass(bool behind);
    void UseMeshProgram(ShaderProgram& program, const MeshUniforms& uniforms, const glm::mat4& model);

    GraphicsApi _api;
    std::unique_ptr<ShaderProgram> _lit;
    std::unique_ptr<ShaderProgram> _ring;
    std::unique_ptr<ShaderProgram> _sky;
    std::unique_ptr<UiRenderer> _ui;
    std::array<std::unique_ptr<GpuMesh>, 6> _primitives;
    unsigned int _emptyVertexArray = 0;  // core profiles draw nothing without a bound VAO

    MeshUniforms _litUniforms{};
    MeshUniforms _ringUniforms{};
    int _litColour = -1, _litEmission = -1, _litFillHeight = -1, _litFillColour = -1;
    int _ringFill = -1, _ringFillColour = -1, _ringEmptyColour = -1;

    glm::ivec2 _viewport{1};
    glm::mat4 _viewProjection{1};
    bool _viewMirrored = false;
    bool _frontFaceClockwise = false;
    CameraView _camera;
    SkyGradient _skyGradient;
};

}  // namespace platform
