// Image: a UI rectangle filled with its colour, or with a sprite (by name) tinted by it.
#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    std::string sprite;  // empty: a plain coloured rectangle

    static void Describe(TypeBuilder<Image>& type) { type.Base<Graphic>().Component().Field("sprite", &Image::sprite); }
};

}  // namespace engine
