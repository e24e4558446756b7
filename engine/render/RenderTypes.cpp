#include "engine/render/RenderTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

void DescribeRenderTypes() {
    DescribeCoreTypes();
    Material::Describe();
    Mesh::Describe();
    Texture::Describe();
    Cubemap::Describe();
    MeshFilter::Describe();
    Renderer::Describe();
    MeshRenderer::Describe();
    Light::Describe();
    Camera::Describe();
}

}  // namespace engine
