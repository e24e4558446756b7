// Which content a command works on: the content embedded into the executable, or a
// folder given on the command line (`--content DIR`, `validate DIR`), without a rebuild.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/content/ContentSource.h"

namespace app {

// Throws engine::IoError naming the folder when it is not a readable folder.
std::unique_ptr<engine::ContentSource> OpenContent(const std::optional<std::filesystem::path>& folder);

}  // namespace app
