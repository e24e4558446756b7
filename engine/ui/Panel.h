// Panel: the background image of a screen or group; the same as an Image, named for
// what it is in a layout.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace engine {

class Panel final : public Image {
public:
    static void Describe(TypeBuilder<Panel>& type) { type.Base<Image>().Component(); }
};

}  // namespace engine
