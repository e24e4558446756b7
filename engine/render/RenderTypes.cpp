/*
 * Registers the rendering enums, components and assets with the type registry in one call. Core
 * types come first, then the enums that content can name, then the classes. The enums and
 * ImageFile are described right here, while classes such as Renderer and Texture keep their field
 * lists in their own static Describe, so a new field belongs there.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/FileAssets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

void DescribeRenderTypes() {
    DescribeCoreTypes();
    // Each name is spelled out apart from its enumerator, so renaming an enumerator in C++ leaves
    // the registered name as it was.
    EnumBuilder<PrimitiveType>("PrimitiveType")
        .Member("Box", PrimitiveType::Box)
        .Member("Cylinder", PrimitiveType::Cylinder)
        .Member("Cone", PrimitiveType::Cone)
        .Member("Sphere", PrimitiveType::Sphere)
        .Member("Plane", PrimitiveType::Plane);
    EnumBuilder<CameraClearFlags>("CameraClearFlags")
        .Member("Skybox", CameraClearFlags::Skybox)
        .Member("SolidColor", CameraClearFlags::SolidColor);
    // The lighting settings of levels name these.
    EnumBuilder<AmbientMode>("AmbientMode")
        .Member("Skybox", AmbientMode::Skybox)
        .Member("Trilight", AmbientMode::Trilight)
        .Member("Flat", AmbientMode::Flat)
        .Member("Custom", AmbientMode::Custom);
    EnumBuilder<DefaultReflectionMode>("DefaultReflectionMode")
        .Member("Skybox", DefaultReflectionMode::Skybox)
        .Member("Custom", DefaultReflectionMode::Custom);
    EnumBuilder<FogMode>("FogMode")
        .Member("Linear", FogMode::Linear)
        .Member("Exponential", FogMode::Exponential)
        .Member("ExponentialSquared", FogMode::ExponentialSquared);
    TypeBuilder<Material>("Material");
    TypeBuilder<MeshPart>("MeshPart");
    TypeBuilder<Mesh>("Mesh");
    TypeBuilder<Texture>("Texture");
    // Images are their own files (textures/CoastSky.png), never a JSON asset: no makeAsset.
    TypeBuilder<ImageFile>("ImageFile").Base<Asset>().Info().isAsset = true;
    // Decoding needs only the bytes, so the second parameter stays unnamed. The explicit return
    // type makes the lambda yield the base Asset pointer that the registration works with.
    RegisterFileAsset(".png", [](std::string_view bytes, const std::string&) -> std::shared_ptr<Asset> {
        return ImageFile::DecodePng(bytes);
    });
    TypeBuilder<Cubemap>("Cubemap");
    TypeBuilder<MeshFilter>("MeshFilter");
    TypeBuilder<Renderer>("Renderer");
    TypeBuilder<MeshRenderer>("MeshRenderer");
    TypeBuilder<Light>("Light");
    TypeBuilder<Camera>("Camera");
}

}  // namespace engine
