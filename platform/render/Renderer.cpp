#include "platform/render/Renderer.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/gl/Gl.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/render/Shaders.h"

namespace platform {

Renderer::Renderer(GraphicsApi api)
    : _api(api),
      _lit(std::make_unique<ShaderProgram>("lit", api, Shaders::MeshVertexShader, Shaders::LitFragmentShader)),
      _ring(std::make_unique<ShaderProgram>("ring", api, Shaders::MeshVertexShader, Shaders::RingFragmentShader)),
      _sky(std::make_unique<ShaderProgram>("sky", api, Shaders::SkyVertexShader, Shaders::SkyFragmentShader)),
      _ui(std::make_unique<UiRenderer>(api)) {
    for (std::size_t i = 0; i < _primitives.size(); ++i)
        _primitives[i] = std::make_unique<GpuMesh>(Primitives::Make(static_cast<PrimitiveShape>(i)));
    glGenVertexArrays(1, &_emptyVertexArray);

    auto meshUniforms = [](ShaderProgram& p) {
        return MeshUniforms{p.Location("uModel"), p.Location("uViewProjection"), p.Location("uNormalMatrix")};
    };
    _litUniforms = meshUniforms(*_lit);
    _ringUniforms = meshUniforms(*_ring);
    _litColour = _lit->Location("uColour");
    _litEmission = _lit->Location("uEmission");
    _litFillHeight = _lit->Location("uFillHeight");
    _litFillColour = _lit->Location("uFillColour");
    _ringFill = _ring->Location("uFill");
    _ringFillColour = _ring->Location("uFillColour");
    _ringEmptyColour = _ring->Location("uEmptyColour");
}

Renderer::~Renderer() { glDeleteVertexArrays(1, &_emptyVertexArray); }

void Renderer::BeginFrame(glm::ivec2 viewportSize, glm::vec3 clearColour) {
    _viewport = viewportSize;
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    glDepthMask(GL_TRUE);
    glClearColor(clearColour.x, clearColour.y, clearColour.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    _frontFaceClockwise = false;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::SetScene(const CameraView& camera, const Lighting& lighting, const Fog& fog, const SkyGradient& sky) {
    _camera = camera;
    _skyGradient = sky;
    _viewProjection = camera.projection * camera.view;
    _viewMirrored = glm::determinant(glm::mat3(camera.view)) < 0;

    AmbientColours ambient = ResolveAmbient(lighting, sky);
    _lit->Use();
    _lit->Set("uSunDirection", glm::normalize(-lighting.sunDirection));
    _lit->Set("uSunColour", lighting.sunColour * lighting.sunIntensity);
    _lit->Set("uAmbientSky", ambient.sky);
    _lit->Set("uAmbientEquator", ambient.equator);
    _lit->Set("uAmbientGround", ambient.ground);
    SetSceneUniforms(*_lit, fog);
    _ring->Use();
    SetSceneUniforms(*_ring, fog);
}

void Renderer::SetSceneUniforms(ShaderProgram& program, const Fog& fog) {
    program.Set("uViewProjection", _viewProjection);
    program.Set("uCameraPosition", _camera.position);
    program.Set("uFogMode", static_cast<int>(fog.mode));
    program.Set("uFogColour", fog.colour);
    program.Set("uFogParams", glm::vec3(fog.start, fog.end, fog.density));
}

void Renderer::DrawSky() { DrawSkyPass(false); }

void Renderer::DrawSkyBehind() { DrawSkyPass(true); }

void Renderer::DrawSkyPass(bool behind) {
    glDisable(GL_CULL_FACE);  // a full-screen triangle, whatever the front face is now
    // At the far plane: behind what is drawn, the depth test leaves only the open sky to shade.
    if (behind)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    _sky->Use();
    _sky->Set("uInverseViewProjection", glm::inverse(_viewProjection));
    _sky->Set("uCameraPosition", _camera.position);
    _sky->Set("uTop", _skyGradient.top);
    _sky->Set("uHorizon", _skyGradient.horizon);
    _sky->Set("uBottom", _skyGradient.bottom);
    glBindVertexArray(_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void Renderer::UseMeshProgram(ShaderProgram& program, const MeshUniforms& uniforms, const glm::mat4& model) {
    program.Use();
    ShaderProgram::Set(uniforms.model, model);
    ShaderProgram::Set(uniforms.normalMatrix, glm::transpose(glm::inverse(glm::mat3(model))));
}

void Renderer::Draw(const GpuMesh& mesh, const glm::mat4& model, const Surface& surface) {
    UseMeshProgram(*_lit, _litUniforms, model);
    ShaderProgram::Set(_litColour, surface.colour);
    ShaderProgram::Set(_litEmission, surface.emission);
    ShaderProgram::Set(_litFillHeight, surface.fillHeight);
    ShaderProgram::Set(_litFillColour, surface.fillColour);
    // A mirroring view (a left-handed world seen through GL's right-handed eye space) or a
    // mirroring model turns outward faces clockwise on screen; cull the real back faces.
    bool mirrored = (glm::determinant(glm::mat3(model)) < 0) != _viewMirrored;
    if (mirrored != _frontFaceClockwise) {
        glFrontFace(mirrored ? GL_CW : GL_CCW);
        _frontFaceClockwise = mirrored;
    }
    mesh.Draw();
}

void Renderer::DrawRing(const GpuMesh& mesh, const glm::mat4& model, const RingFill& ring) {
    UseMeshProgram(*_ring, _ringUniforms, model);
    ShaderProgram::Set(_ringFill, ring.fill);
    ShaderProgram::Set(_ringFillColour, ring.fillColour);
    ShaderProgram::Set(_ringEmptyColour, ring.emptyColour);
    glDisable(GL_CULL_FACE);
    mesh.Draw();
    glEnable(GL_CULL_FACE);
}

UiRenderer& Renderer::BeginUi() {
    _ui->Begin(_viewport);
    return *_ui;
}

void Renderer::EndUi() {
    _ui->End();
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Finish() { glFinish(); }

}  // namespace platform
