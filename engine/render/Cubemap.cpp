/*
 * Describes the cube map's authored fields and adds a check that its image is exactly six times as
 * wide as it is high, with a mismatch reported against "path".
 */
#include "engine/render/Cubemap.h"

#include <fmt/format.h>

#include "engine/content/AssetRef.h"
#include "engine/content/ValidationContext.h"

namespace engine {

void Cubemap::Describe(TypeBuilder<Cubemap>& type) {
    type.Base<Asset>()
        .Asset()
        .Field("name", &Cubemap::name)
        .Field("path", &Cubemap::image)
        .Required()
        .Validate([](const Cubemap& c, ValidationContext& v) {
            // Without an image there is no size to check. A height of 256 passes only with a width
            // of 1536.
            if (!c.image || c.image->Width() == 6 * c.image->Height()) return;
            v.Error("path",
                    fmt::format("a cube map is six square faces side by side (+X, -X, +Y, -Y, +Z, -Z), {} pixels "
                                "wide for {} high; '{}' is {}x{}",
                                6 * c.image->Height(), c.image->Height(), c.image->Path(), c.image->Width(),
                                c.image->Height()));
        });
}

}  // namespace engine
