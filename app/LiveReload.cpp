#include "app/LiveReload.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ValidateCommand.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/content/ContentSource.h"
#include "engine/content/FileAssets.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Scene.h"
#include "engine/content/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "engine/render/Material.h"
#include "game/levels/LevelController.h"

using namespace game;

namespace app {
namespace {

// Asset types whose objects others build state from once (a copy of a board, a mesh on the
// GPU, an animator's states): a change to one is applied by building the level again.
struct Rebuilt {
    std::string_view type;
    std::string_view reason;
};
constexpr std::array kRebuilt{
    Rebuilt{"Template", "the board changed"},         Rebuilt{"Mesh", "a mesh changed"},
    Rebuilt{"Texture", "a texture changed"},          Rebuilt{"Cubemap", "a sky texture changed"},
    Rebuilt{"AnimationClip", "an animation changed"}, Rebuilt{"AnimatorController", "an animation changed"},
    Rebuilt{"NavMeshData", "the cars' road changed"},
};

std::optional<std::string_view> RebuiltBecause(std::string_view type) {
    for (const Rebuilt& r : kRebuilt)
        if (r.type == type) return r.reason;
    return std::nullopt;
}

// Settings-like: nothing builds lasting state from the object itself, so it may change under its holders.
bool InPlace(std::string_view type) { return type != "Scene" && type != "SceneList" && !RebuiltBecause(type); }

// What the content loader reads as an asset; other files (notes, a README) play no part.
bool IsAssetFile(const std::string& path) {
    return path.ends_with(".json") || path.ends_with(".glb") || engine::FindFileAssetReader(path);
}

std::vector<std::string> AssetsAmong(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(out), IsAssetFile);
    return out;
}

std::string TypeOf(const std::string& text) {
    std::vector<engine::ContentIssue> ignored;
    auto document = engine::ParseContentJson(text, "", ignored);
    if (!document || !document->is_object() || !document->contains("$type") || !(*document)["$type"].is_string())
        return {};
    return (*document)["$type"].get<std::string>();
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& p : paths) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// Resolves a file's references to the objects the game holds, so an asset read again points
// at them; notes the boards (templates, scenes) it names.
class LiveResolver final : public engine::AssetResolver {
public:
    explicit LiveResolver(std::function<std::shared_ptr<const engine::Asset>(const std::string&)> find)
        : _find(std::move(find)) {}

    std::shared_ptr<const engine::Asset> Resolve(const std::string& path, engine::ReadContext& from) override {
        std::string problem;
        const auto normal = engine::NormalizeContentPath(path, &problem);
        auto asset = normal ? _find(*normal) : nullptr;
        if (!asset) {
            from.Error(normal ? "no asset '" + *normal + "' in the content being played" : problem);
            return nullptr;
        }
        if (dynamic_cast<const engine::Template*>(asset.get()) || dynamic_cast<const engine::Scene*>(asset.get()))
            boards.insert(*normal);
        return asset;
    }

    std::set<std::string> boards;

private:
    std::function<std::shared_ptr<const engine::Asset>(const std::string&)> _find;
};

// The folder as it was read once: its texts, and the problems its listing met (a link that
// leads out of it), which the check reports as it does for the folder itself.
class ReadFolder final : public engine::ContentSource {
public:
    ReadFolder(const engine::FolderContentSource& folder, const std::map<std::string, std::string>& texts)
        : _texts(texts, folder.Describe()), _issues(folder.ListingIssues()) {
        _issues.insert(_issues.end(), _texts.ListingIssues().begin(), _texts.ListingIssues().end());
    }

    const std::vector<std::string>& Files() const override { return _texts.Files(); }
    std::string Read(const std::string& path) const override { return _texts.Read(path); }
    const std::vector<engine::ContentIssue>& ListingIssues() const override { return _issues; }
    std::string Describe() const override { return _texts.Describe(); }

private:
    engine::MemoryContentSource _texts;
    std::vector<engine::ContentIssue> _issues;
};

// Copies every authored field of `type` and its bases from one instance to another.
void CopyFields(const engine::TypeInfo& type, void* to, const void* from) {
    const engine::TypeInfo* t = &type;
    void* target = to;
    void* source = const_cast<void*>(from);
    while (t) {
        for (const auto& field : t->fields) field->Copy(target, source);
        if (!t->base || !t->toBase) break;
        target = t->toBase(target);
        source = t->toBase(source);
        t = t->base;
    }
}

}  // namespace

LiveReload::LiveReload(std::filesystem::path folder, engine::World& world,
                       std::unique_ptr<engine::AssetDatabase> content, std::ostream& out, std::ostream& err)
    : _folder(std::move(folder)), _world(world), _content(std::move(content)), _out(out), _err(err), _watcher(_folder) {
    _played = ReadAll(engine::FolderContentSource(_folder));
}

LiveReload::~LiveReload() = default;

LiveReload::Outcome LiveReload::Poll(double now) {
    if (!_watcher.Poll(now)) return Outcome::Unchanged;
    try {
        return Apply();
    } catch (const std::exception& e) {
        // Content that validated yet could not be applied: the game goes on, and says so.
        _problems = {fmt::format("{}: could not be applied ({}); restart the game to be sure of what it plays",
                                 _folder.generic_string(), e.what())};
        _err << _problems[0] << "\n";
        _err.flush();
        return Outcome::Refused;
    }
}

LiveReload::Outcome LiveReload::Apply() {
    std::unique_ptr<engine::FolderContentSource> folder;
    try {
        folder = std::make_unique<engine::FolderContentSource>(_folder);
    } catch (const engine::IoError& e) {
        return Refuse({{_folder.generic_string(), "", e.Reason()}});
    }
    const Texts now = ReadAll(*folder);
    const Change change = Compare(now);
    if (change.Empty()) return Settled();
    // Checked and loaded in one go, from what was compared, even if an editor writes again
    // meanwhile: the content checked is the content played.
    std::unique_ptr<engine::AssetDatabase> fresh;
    if (auto issues = ValidateContent(ReadFolder(*folder, now), _folder, &fresh); !issues.empty())
        return Refuse(issues);
    _problems.clear();
    if (!TouchesAssets(change)) {
        _played = now;
        return Outcome::Unchanged;
    }
    const auto reason = RestartReason(change, now);
    if (reason) {
        Restart(std::move(fresh), *reason, now);
        _played = now;
        return Outcome::Restarted;
    }
    ReloadInPlace(change, now);
    _played = now;
    return Outcome::InPlace;
}

LiveReload::Texts LiveReload::ReadAll(const engine::ContentSource& source) {
    Texts texts;
    for (const std::string& path : source.Files()) {
        try {
            texts.emplace(path, source.Read(path));
        } catch (const engine::IoError&) {
            // Gone between the listing and the read (an editor's save): the next event brings it back.
        }
    }
    return texts;
}

LiveReload::Change LiveReload::Compare(const Texts& now) const {
    Change change;
    for (const auto& [path, text] : now) {
        auto before = _played.find(path);
        if (before == _played.end())
            change.added.push_back(path);
        else if (before->second != text)
            change.modified.push_back(path);
    }
    for (const auto& [path, _] : _played)
        if (!now.contains(path)) change.removed.push_back(path);
    return change;
}

LiveReload::Outcome LiveReload::Settled() {
    // The folder is back to what is played (an edit undone): nothing to load, nothing wrong.
    if (_problems.empty()) return Outcome::Unchanged;
    _problems.clear();
    _out << _folder.generic_string() << ": no errors again; the game plays it as it was\n";
    _out.flush();
    return Outcome::Unchanged;
}

bool LiveReload::TouchesAssets(const Change& change) const {
    return !AssetsAmong(change.modified).empty() || !AssetsAmong(change.added).empty() ||
           !AssetsAmong(change.removed).empty();
}

LiveReload::Outcome LiveReload::Refuse(const std::vector<engine::ContentIssue>& issues) {
    _problems.clear();
    for (const engine::ContentIssue& issue : issues) {
        _problems.push_back(issue.ToString());
        _err << _problems.back() << "\n";
    }
    _err << fmt::format("{}: {} {}; the game plays on with the last good content\n", _folder.generic_string(),
                        issues.size(), issues.size() == 1 ? "error" : "errors");
    _err.flush();
    return Outcome::Refused;
}

std::optional<std::string> LiveReload::RestartReason(const Change& change, const Texts& now) const {
    if (auto added = AssetsAmong(change.added); !added.empty()) return "files were added (" + Joined(added) + ")";
    if (auto removed = AssetsAmong(change.removed); !removed.empty())
        return "files were removed (" + Joined(removed) + ")";
    for (const std::string& path : change.modified)
        if (auto reason = RestartReason(path, now)) return reason;
    return std::nullopt;
}

std::optional<std::string> LiveReload::RestartReason(const std::string& path, const Texts& now) const {
    if (!path.ends_with(".json")) {
        if (!IsAssetFile(path)) return std::nullopt;  // nothing plays it
        return fmt::format("{} changed (models and sounds load with the level)", path);
    }
    const std::string before = TypeOf(_played.at(path)), after = TypeOf(now.at(path));
    if (before != after) return fmt::format("{} is a {} now", path, after);
    if (after == "Scene" || after == "SceneList")
        return fmt::format("{} changed (the scene's own objects change when the game starts again)", path);
    if (auto because = RebuiltBecause(after)) return fmt::format("{} ({})", *because, path);
    if (BoardsNamed(path, _played.at(path)) != BoardsNamed(path, now.at(path)))
        return fmt::format("the board changed ({} names another)", path);
    return std::nullopt;
}

std::set<std::string> LiveReload::BoardsNamed(const std::string& path, const std::string& text) const {
    std::vector<engine::ContentIssue> issues;
    auto document = engine::ParseContentJson(text, path, issues);
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(TypeOf(text));
    if (!document || !type || !type->makeAsset) return {};
    auto scratch = type->makeAsset();
    LiveResolver resolver([this](const std::string& p) { return Newest(p); });
    engine::ReadContext context(path, issues, &resolver, nullptr);
    context.ReadFields(*document, *type, type->fromAsset(*scratch), {"$type"});
    return resolver.boards;
}

void LiveReload::ReloadInPlace(const Change& change, const Texts& now) {
    std::vector<std::string> reloaded;
    for (const std::string& path : change.modified)
        if (path.ends_with(".json")) {
            for (const auto& held : Holders(path)) ReadInto(path, now.at(path), *held);
            reloaded.push_back(path);
        }
    if (auto* levels = _world.FindObjectOfType<LevelController>()) levels->ApplyEditedSettings();
    _out << "reloaded " << Joined(reloaded) << " in place\n";
    _out.flush();
}

std::vector<std::shared_ptr<const engine::Asset>> LiveReload::Holders(const std::string& path) const {
    std::vector<std::shared_ptr<const engine::Asset>> out;
    if (_content->Contains(path)) out.push_back(_content->Get<engine::Asset>(path).Shared());
    for (const Generation& older : _older)
        if (auto held = older.find(path); held != older.end())
            if (auto asset = held->second.lock()) out.push_back(std::move(asset));
    return out;
}

std::shared_ptr<const engine::Asset> LiveReload::Newest(const std::string& path) const {
    return _content->Contains(path) ? _content->Get<engine::Asset>(path).Shared() : nullptr;
}

void LiveReload::ReadInto(const std::string& path, const std::string& text, const engine::Asset& target) const {
    // Only an object of the very type the file now holds takes its fields.
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(TypeOf(text));
    if (!type || engine::TypeRegistry::Global().Find(typeid(target)) != type || !InPlace(type->name)) return;
    std::vector<engine::ContentIssue> issues;
    auto document = engine::ParseContentJson(text, path, issues);
    if (!document || !type->makeAsset) throw std::logic_error(path + ": validated, yet not an asset");
    // Read whole into a new instance first, so fields the file no longer sets go back to
    // their defaults, then copied over the object the game holds.
    auto fresh = type->makeAsset();
    LiveResolver resolver([this](const std::string& p) { return Newest(p); });
    engine::ReadContext context(path, issues, &resolver, nullptr);
    context.ReadFields(*document, *type, type->fromAsset(*fresh), {"$type"});
    if (!issues.empty()) throw engine::ContentError(issues);
    auto& live = const_cast<engine::Asset&>(target);
    // A material's tables are copied entry by entry: a property the file no longer names must go first.
    if (auto* material = dynamic_cast<engine::Material*>(&live)) material->properties = {};
    CopyFields(*type, type->fromAsset(live), type->fromAsset(*fresh));
}

void LiveReload::Restart(std::unique_ptr<engine::AssetDatabase> fresh, const std::string& reason, const Texts& now) {
    const std::string level = LevelName();
    // The old generation lives on only in what the scene still holds.
    Generation held;
    for (const std::string& path : _content->Paths()) held.emplace(path, _content->Get<engine::Asset>(path).Shared());
    _older.push_back(std::move(held));
    std::erase_if(_older, [](const Generation& g) {
        return std::all_of(g.begin(), g.end(), [](const auto& entry) { return entry.second.expired(); });
    });
    _content = std::move(fresh);
    // The settings the scene's controllers hold are read again against the new content, so
    // they name its clips, models and templates.
    for (const Generation& older : _older)
        for (const auto& [path, weak] : older)
            if (auto asset = weak.lock(); asset && now.contains(path) && path.ends_with(".json"))
                ReadInto(path, now.at(path), *asset);
    // A scene loaded from now on (the game's, while the boot scene shows) is the new one.
    _content->RegisterScenes(_world);
    if (auto* levels = _world.FindObjectOfType<LevelController>())
        levels->RestartWithLevels([&](const engine::AssetRef<LevelSettings>& old) {
            return _content->Contains(old.Path()) ? _content->Get<LevelSettings>(old.Path()) : old;
        });
    _out << "restarted " << level << " from its save: " << reason << "\n";
    _out.flush();
}

std::string LiveReload::LevelName() const {
    const auto* levels = _world.FindObjectOfType<LevelController>();
    return levels && levels->CurrentLevelNo() > 0 ? fmt::format("level {}", levels->CurrentLevelNo()) : "the game";
}

}  // namespace app
