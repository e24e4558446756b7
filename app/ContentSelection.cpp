/*
 * Returns a folder-backed source when a folder is given and an in-memory one otherwise; the caller
 * owns it.
 */
#include "app/ContentSelection.h"

#include "engine/content/EmbeddedContent.h"

namespace app {

std::unique_ptr<engine::ContentSource> OpenContent(const std::optional<std::filesystem::path>& folder) {
    if (folder) return std::make_unique<engine::FolderContentSource>(*folder);
    return std::make_unique<engine::MemoryContentSource>(engine::EmbeddedContentFiles(), "embedded content");
}

}  // namespace app
