// The content/ folder as embedded into the executable at build time (defined by the
// generated source of the wc_content library; see cmake/EmbeddedContent.cmake).
#pragma once
#include <span>

#include "engine/content/ContentSource.h"

namespace engine {

std::span<const EmbeddedFile> EmbeddedContentFiles();

}  // namespace engine
