/*
 * Turns the files of a ContentSource into assets, depth first, gathering problems instead of
 * stopping at the first. LoadAll walks _entries; Load reads a file and hands its bytes to a model
 * or file reader, or parses JSON and passes it to Build. References met while building come back
 * through Resolve, which may start a nested Load, so _loading works as a stack and the state of an
 * Entry tells finished files from those under way. TakeIssues and TakeAssets move the results out
 * and so come after LoadAll.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/ContentPath.h"
#include "engine/content/FileAssets.h"
#include "engine/content/PrototypeReader.h"
#include "engine/content/Scene.h"
#include "engine/content/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/TextExcerpt.h"
#include "engine/render/ModelReader.h"

namespace engine {
namespace {

// Escapes a key as one step of a JSON pointer: "a/b~c" becomes "a~1b~0c". A single pass matters,
// as a second one would escape the new '~' again.
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsModelFile(std::string_view path) { return path.ends_with(".glb"); }
bool IsAssetFile(std::string_view path) {
    return path.ends_with(".json") || IsModelFile(path) || FindFileAssetReader(path);
}

// Thrown out of the parser callback to abandon the parse, since returning false there would only
// drop a value and read on.
struct NestedTooDeep {};

// Follows the parser through objects and lists to name where a repeated key sits, and
// stops it at kMaxContentDepth.
class DuplicateKeyFinder {
public:
    DuplicateKeyFinder(const std::string& file, std::vector<ContentIssue>& issues) : _file(file), _issues(issues) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // Readers walk what nests recursively: deeper input must stop here, not
                // overflow the stack there.
                if (_frames.size() == kMaxContentDepth) throw NestedTooDeep();
                _frames.push_back({event == Json::parse_event_t::object_start});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                _frames.pop_back();
                Advance();
                break;
            case Json::parse_event_t::key: {
                Frame& top = _frames.back();
                top.key = parsed.get<std::string>();
                if (std::find(top.keys.begin(), top.keys.end(), top.key) != top.keys.end())
                    _issues.push_back({_file, Pointer(), fmt::format("key '{}' appears twice in one object", top.key)});
                else
                    top.keys.push_back(top.key);
                break;
            }
            case Json::parse_event_t::value:
                Advance();
                break;
        }
        return true;
    }

    // Joins the open frames, outermost first, into the place the parser has reached. In {"a": [1,
    // {"b": 2}]} the end of value 1 moves the list's index to 1, so at key b the result is
    // "/a/1/b"; with no frame open it is empty.
    std::string Pointer() const {
        std::string out;
        for (const Frame& f : _frames) {
            out += '/';
            out += f.object ? Escape(f.key) : std::to_string(f.index);
        }
        return out;
    }

private:
    struct Frame {
        bool object;
        std::vector<std::string> keys{};
        std::string key{};
        std::size_t index = 0;
    };
    void Advance() {
        if (!_frames.empty() && !_frames.back().object) ++_frames.back().index;
    }
    const std::string& _file;
    std::vector<ContentIssue>& _issues;
    std::vector<Frame> _frames;
};

std::string SyntaxMessage(const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "parse error at ..."
    if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}

// "1e400 is out of range for a number ... at line 3, column 9", from the parser's "number
// overflow parsing '1e400'" and the first place the text holds that number.
std::string NumberOverflowMessage(const std::string& text, const Json::exception& e) {
    const std::string what = e.what();
    const auto open = what.find('\''), close = what.rfind('\'');
    if (open == std::string::npos || close <= open) return SyntaxMessage(e);
    const std::string number = what.substr(open + 1, close - open - 1);
    const auto isNumberChar = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    };
    std::size_t at = 0;
    // A match counts only with no number character on either side, so a search for 1e400 passes
    // over 11e400 and 1e4000 and tries again one character on.
    for (at = text.find(number); at != std::string::npos; at = text.find(number, at + 1))
        if ((at == 0 || !isNumberChar(text[at - 1])) &&
            (at + number.size() == text.size() || !isNumberChar(text[at + number.size()])))
            break;
    std::string message = fmt::format("{} is out of range for a number (at most about 1.8e308)", TextExcerpt(number));
    if (at == std::string::npos) return message;
    // Lines and columns count from 1. In "{\n  "a": 1e400}" the number sits at offset 9 and the
    // newline at 1, so the line is 1 + 1 = 2 and the column 9 - 2 + 1 = 8.
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    const auto lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const auto column = at - (lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1) + 1;
    return message + fmt::format(" at line {}, column {}", line, column);
}

}  // namespace

// The handlers go from narrow to wide: out_of_range is itself a Json::exception, and behind the
// general handler it would lose its pointer and its own message.
std::unique_ptr<Json> ParseContentJson(const std::string& text, const std::string& file,
                                       std::vector<ContentIssue>& issues) {
    DuplicateKeyFinder finder(file, issues);
    try {
        // std::ref keeps the parser from copying the finder; a copy would gather the frames and
        // leave finder.Pointer() empty in the handlers below.
        return std::make_unique<Json>(Json::parse(text, std::ref(finder)));
    } catch (const NestedTooDeep&) {
        issues.push_back({file, finder.Pointer(),
                          fmt::format("nested deeper than {} levels of objects and lists", kMaxContentDepth)});
        return nullptr;
    } catch (const Json::out_of_range& e) {
        // A number no double can hold ("1e400"): the parser names neither where nor which field.
        issues.push_back({file, finder.Pointer(), NumberOverflowMessage(text, e)});
        return nullptr;
    } catch (const Json::exception& e) {
        issues.push_back({file, "", SyntaxMessage(e)});
        return nullptr;
    }
}

ContentLoader::ContentLoader(const ContentSource& source) : _source(source) {
    _issues = source.ListingIssues();
    for (const std::string& path : source.Files())
        if (IsAssetFile(path)) _entries.emplace(path, Entry{});
}

// An entry may leave Unread before its turn, when an earlier file refers to it, so the state is
// looked at for each. Failed files are not tried again.
void ContentLoader::LoadAll() {
    CheckNames();
    for (auto& [path, entry] : _entries)
        if (entry.state == State::Unread) Load(path, entry);
}

void ContentLoader::CheckNames() {
    // Two names that differ only in case are one file on some systems (and on phones' stores).
    std::map<std::string, std::string> seen;
    for (const std::string& path : _source.Files()) {
        auto [it, fresh] = seen.emplace(Lower(path), path);
        if (!fresh)
            _issues.push_back(
                {path, "",
                 fmt::format("differs from '{}' only in case; the two clash on case-insensitive file systems",
                             it->second)});
    }
}

// Loading a dependency puts its problems between those of the file that refers to it. The stable
// sort groups them by file and keeps the order found within one.
std::vector<ContentIssue> ContentLoader::TakeIssues() {
    std::stable_sort(_issues.begin(), _issues.end(),
                     [](const ContentIssue& a, const ContentIssue& b) { return a.file < b.file; });
    return std::move(_issues);
}

// Belongs at the end: entries stay Loaded but hold null afterwards, and a later Resolve would
// return that null without an error. Failed entries are left out, even where Load kept an object
// for them.
std::map<std::string, std::shared_ptr<const Asset>, std::less<>> ContentLoader::TakeAssets() {
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> out;
    for (auto& [path, entry] : _entries)
        if (entry.state == State::Loaded) out.emplace(path, std::move(entry.asset));
    return out;
}

// Called back while another file is being built, with from as the context of the reference, so
// problems are reported there. Null means the reference cannot be used.
std::shared_ptr<const Asset> ContentLoader::Resolve(const std::string& path, ReadContext& from) {
    std::string problem;
    auto normal = NormalizeContentPath(path, &problem);
    if (!normal) {
        from.Error(problem);
        return nullptr;
    }
    auto it = _entries.find(*normal);
    if (it == _entries.end()) {
        bool exists = std::binary_search(_source.Files().begin(), _source.Files().end(), *normal);
        from.Error(exists ? fmt::format("'{}' is not an asset (assets are .json and .glb files)", *normal)
                          : fmt::format("unresolved reference: no asset '{}' in the content", *normal));
        return nullptr;
    }
    Entry& entry = it->second;
    switch (entry.state) {
        case State::Unread:
            Load(it->first, entry);
            break;
        case State::Loading: {
            // With x, a and b open and b referring to a, the search starts at a and gives "a -> b
            // -> a", leaving out x, which only leads into the cycle.
            std::string cycle;
            auto first = std::find(_loading.begin(), _loading.end(), it->first);
            for (auto f = first; f != _loading.end(); ++f) cycle += *f + " -> ";
            from.Error("reference cycle: " + cycle + it->first);
            return nullptr;
        }
        case State::Loaded:
        case State::Failed:
            break;
    }
    if (entry.state != State::Loaded) {
        from.DependencyFailed();
        return nullptr;
    }
    return entry.asset;
}

// Takes an entry from Unread to Loaded or Failed. Loading is set and the path pushed before
// anything is read, so that a reference back to this file shows up in Resolve as a cycle.
void ContentLoader::Load(const std::string& path, Entry& entry) {
    entry.state = State::Loading;
    _loading.push_back(path);
    ReadContext context(path, _issues, this, nullptr);
    std::shared_ptr<Asset> asset;
    std::string text;
    bool readable = true;
    try {
        text = _source.Read(path);
    } catch (const std::exception& e) {
        _issues.push_back({path, "", std::string("cannot read: ") + e.what()});
        // No early return: an unreadable file skips the reader branches, gets no document and ends
        // as Failed below, where _loading is popped as well.
        readable = false;
    }
    if (const FileAssetReader* reader = FindFileAssetReader(path); reader && readable) {
        LoadFileAsset(path, entry, *reader, text);
        return;
    }
    if (readable && IsModelFile(path)) {
        asset = ModelReader::Read(text, path, _issues);
        if (asset) asset->_path = path;
        entry.state = asset ? State::Loaded : State::Failed;
        entry.asset = std::move(asset);
        _loading.pop_back();
        return;
    }
    // Parsing reports straight to the list (a key given twice still leaves a document);
    // the files loaded while building this one add their own problems after it.
    const std::size_t issuesBefore = _issues.size();
    std::unique_ptr<Json> document = readable ? ParseContentJson(text, path, _issues) : nullptr;
    // Settled before Build runs, because nested loads add other files' problems to _issues too. A
    // document with a repeated key is still built, so that its other problems turn up in the same
    // run, but it ends as Failed.
    const bool parsedCleanly = document && _issues.size() == issuesBefore;
    if (document) asset = Build(*document, context);
    if (asset) asset->_path = path;
    const bool clean = parsedCleanly && context.Failures() == 0;
    entry.state = asset && clean ? State::Loaded : State::Failed;
    entry.asset = std::move(asset);
    _loading.pop_back();
}

// Finishes what Load began, popping the path Load pushed. A reader signals failure by throwing;
// its result is used at once, so it must not be null.
void ContentLoader::LoadFileAsset(const std::string& path, Entry& entry, const FileAssetReader& reader,
                                  const std::string& bytes) {
    try {
        entry.asset = reader(bytes, path);
        entry.asset->_path = path;
        entry.state = State::Loaded;
    } catch (const std::exception& e) {
        _issues.push_back({path, "", e.what()});
        entry.state = State::Failed;
    }
    _loading.pop_back();
}

std::shared_ptr<Asset> ContentLoader::Build(const Json& document, ReadContext& context) {
    if (!document.is_object()) {
        context.Error("expected an object with a \"$type\" key");
        return nullptr;
    }
    std::string typeName;
    {
        auto step = context.Enter("$type");
        if (!document.contains("$type")) {
            context.Error("missing required key '$type' (the asset's type, \"Template\" or \"Scene\")");
            return nullptr;
        }
        if (!context.ReadString(document["$type"], typeName)) return nullptr;
    }
    if (typeName == "Template") return BuildObjects(document, context, false);
    if (typeName == "Scene") return BuildObjects(document, context, true);

    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    std::shared_ptr<Asset> asset;
    {
        auto step = context.Enter("$type");
        if (!type) {
            context.Error("unknown type '" + typeName + "'");
            return nullptr;
        }
        if (!type->isAsset) {
            context.Error(typeName + " is not an asset type" +
                          (type->makeComponent ? " (components go on the scene objects of templates)" : ""));
            return nullptr;
        }
        if (!type->makeAsset) {
            context.Error(typeName + " is abstract");
            return nullptr;
        }
        asset = type->makeAsset();
    }
    // An asset's fields sit at the top of its file, beside "$type".
    context.ReadFields(document, *type, type->fromAsset(*asset), {"$type"});
    // Checks run even when some fields failed to read, and the asset is returned either way; Load
    // decides by the failure count whether it is usable.
    context.RunChecks();
    return asset;
}

// Reads a scene's list of objects or a template's single root into the prototype inside the new
// asset. Unknown and missing keys are reported without returning early. References are resolved
// after the last object is read, so one may name an object further down.
std::shared_ptr<Asset> ContentLoader::BuildObjects(const Json& document, ReadContext& context, bool scene) {
    const char* key = scene ? "objects" : "root";
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "$type" && it.key() != key) {
            auto step = context.Enter(it.key());
            context.Error(
                fmt::format("unknown key '{}' of a {} ($type, {})", it.key(), scene ? "scene" : "template", key));
        }
    std::shared_ptr<Asset> asset;
    Prototype* prototype;
    if (scene) {
        auto s = std::make_shared<Scene>();
        prototype = &s->_prototype;
        asset = s;
    } else {
        auto t = std::make_shared<Template>();
        prototype = &t->_prototype;
        asset = t;
    }
    PrototypeReader reader(context, *prototype, scene);
    context.SetObjects(&reader);
    {
        auto step = context.Enter(key);
        if (!document.contains(key)) {
            context.Error(fmt::format("missing required key '{}' of a {}", key, scene ? "scene" : "template"));
        } else if (scene) {
            std::size_t count = 0;
            if (context.BeginList(document[key], count))
                for (std::size_t i = 0; i < count; ++i) {
                    auto element = context.Enter(i);
                    reader.ReadObject(document[key][i], -1);
                }
        } else {
            reader.ReadObject(document[key], -1);
        }
    }
    // Rules may look at what references name, so they run only once all resolved.
    if (reader.ResolveReferences()) context.RunChecks();
    // The reader is a local of this function, while the context lives on in Load, so the context
    // must let go of it here.
    context.SetObjects(nullptr);
    return asset;
}

}  // namespace engine
