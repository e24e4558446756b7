// FileAssets: content files that are assets without being JSON (sounds/Merge.ogg), by
// the end of their name. The asset database reads each such file whole and hands its
// bytes to the reader registered for it; a reader throws when the file is no good, and
// the message becomes the file's content issue. Registered at start-up, read afterwards.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Asset;

using FileAssetReader = std::function<std::shared_ptr<Asset>(std::string_view bytes, const std::string& path)>;

// `ending` such as ".ogg"; a second registration of the same ending keeps the first.
void RegisterFileAsset(std::string ending, FileAssetReader reader);
// The reader for `path`, or null when it is not such a file.
const FileAssetReader* FindFileAssetReader(std::string_view path);

}  // namespace engine
