// ContentLoader: one load of a content source. Reads every .json file as one asset (and
// every .glb model, see ModelReader, and every file a FileAssets reader takes, such as the
// .ogg sounds),
// loads the assets a file refers to first (each once), reports reference cycles, and
// collects every problem of every file.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentIssue.h"
#include "engine/content/ContentSource.h"
#include "engine/content/FileAssets.h"
#include "engine/content/ReadContext.h"

namespace engine {

class ContentLoader final : public AssetResolver {
public:
    explicit ContentLoader(const ContentSource& source);

    void LoadAll();
    // Every problem found, file by file.
    std::vector<ContentIssue> TakeIssues();
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> TakeAssets();

    std::shared_ptr<const Asset> Resolve(const std::string& path, ReadContext& from) override;

private:
    enum class State { Unread, Loading, Loaded, Failed };
    struct Entry {
        State state = State::Unread;
        std::shared_ptr<Asset> asset;
    };
    void Load(const std::string& path, Entry& entry);
    // A file that is an asset without being JSON (FileAssets.h).
    void LoadFileAsset(const std::string& path, Entry& entry, const FileAssetReader& reader, const std::string& bytes);
    std::shared_ptr<Asset> Build(const Json& document, ReadContext& context);
    std::shared_ptr<Asset> BuildObjects(const Json& document, ReadContext& context, bool scene);
    void CheckNames();

    const ContentSource& _source;
    std::map<std::string, Entry, std::less<>> _entries;  // the .json files
    std::vector<std::string> _loading;                   // files being loaded, outermost first
    std::vector<ContentIssue> _issues;
};

// Objects and lists in one content file nest at most this deep: the readers of templates
// recurse into them, and far deeper input would overflow the stack.
inline constexpr std::size_t kMaxContentDepth = 128;

// Parses JSON text, reporting a syntax error with its line and column and every key that
// appears twice in one object. Null on a syntax error, a number no double holds, or input
// nested deeper than kMaxContentDepth (each named with its JSON pointer).
std::unique_ptr<Json> ParseContentJson(const std::string& text, const std::string& file,
                                       std::vector<ContentIssue>& issues);

}  // namespace engine
