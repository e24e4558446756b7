/*
 * Keeps one process-wide list of name endings with their readers, in the order they were
 * registered, and picks a path's reader by trying the endings from the front.
 */
#include "engine/content/FileAssets.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<std::string, FileAssetReader>>& Readers() {
    // Built on the first call, so a registration made during static initialisation finds a live
    // list.
    static std::vector<std::pair<std::string, FileAssetReader>> readers;
    return readers;
}

}  // namespace

void RegisterFileAsset(std::string ending, FileAssetReader reader) {
    for (auto& [known, _] : Readers())
        if (known == ending) return;
    Readers().emplace_back(std::move(ending), std::move(reader));
}

const FileAssetReader* FindFileAssetReader(std::string_view path) {
    // The result points into the list, so it holds until a later registration makes the list grow.
    for (auto& [ending, reader] : Readers())
        if (path.ends_with(ending)) return &reader;
    return nullptr;
}

}  // namespace engine
