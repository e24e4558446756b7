// LiveReload: `play --content DIR --watch` and `run --headless --watch`. When the folder
// changes (ContentWatcher), the whole folder is checked as `windcharge validate` checks it.
// Content with errors is refused: the game plays on with the last good content, and the
// FILE:POINTER messages go to standard error and to Problems() (the window's panel,
// ReloadOverlay). Good content is applied:
//   - in place, when only settings-like assets changed (level settings, materials, tween
//     assets, lighting, sound banks): their objects take the new values, every holder sees
//     them at once, and the level applies what it had copied (LevelController::
//     ApplyEditedSettings: station capacities, starting prices, the lighting);
//   - by restarting the level from its save otherwise (a board or template, a mesh, a model,
//     a sound clip, an animation, a file added or removed, a level naming another board):
//     the level controller swaps its levels for the newly loaded ones and builds the level
//     again. The scene itself (its controllers and screens) is not built again: a scene
//     file's changes apply the next time the game starts, and the line says so.
// Each restart loads a new generation of content; objects of older ones live on only where
// the scene still holds them (its controllers' settings), and an in-place edit is copied
// into those too.
// One line on standard output says which. Only good content ever runs, so every save the
// game writes comes from content that validated.
// Assets are otherwise read-only (AssetDatabase): this is their one writer, between frames.
// Depends on: ContentWatcher, ValidateContent, engine/content, LevelController.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/ContentWatcher.h"
#include "engine/content/ContentIssue.h"

namespace engine {
class Asset;
class AssetDatabase;
class ContentSource;
class World;
}  // namespace engine

namespace app {

class LiveReload {
public:
    enum class Outcome { Unchanged, Refused, InPlace, Restarted };

    // Watches `folder`, which `content` was loaded from and `world` plays.
    LiveReload(std::filesystem::path folder, engine::World& world, std::unique_ptr<engine::AssetDatabase> content,
               std::ostream& out, std::ostream& err);
    ~LiveReload();

    // Once a frame, with the time in seconds: applies a change once its burst has settled.
    Outcome Poll(double now);
    // Looks at the folder now, settled or not.
    Outcome Apply();

    // The folder's problems while it is refused ("FILE:POINTER: message"); empty while the
    // game plays what the folder holds.
    const std::vector<std::string>& Problems() const { return _problems; }
    // The newest content: what a level built now is built from.
    const engine::AssetDatabase& Content() const { return *_content; }

private:
    using Texts = std::map<std::string, std::string>;
    struct Change {
        std::vector<std::string> modified, added, removed;
        bool Empty() const { return modified.empty() && added.empty() && removed.empty(); }
    };

    static Texts ReadAll(const engine::ContentSource& source);
    Change Compare(const Texts& now) const;
    Outcome Refuse(const std::vector<engine::ContentIssue>& issues);
    Outcome Settled();
    bool TouchesAssets(const Change& change) const;
    // Why the change needs a restart; none when it can be applied in place.
    std::optional<std::string> RestartReason(const Change& change, const Texts& now) const;
    std::optional<std::string> RestartReason(const std::string& path, const Texts& now) const;
    void ReloadInPlace(const Change& change, const Texts& now);
    // The file read again into `target` (an object of its type), its references resolved
    // against the newest content.
    void ReadInto(const std::string& path, const std::string& text, const engine::Asset& target) const;
    std::shared_ptr<const engine::Asset> Newest(const std::string& path) const;
    // The objects loaded from `path` that are still held: the newest, and older ones.
    std::vector<std::shared_ptr<const engine::Asset>> Holders(const std::string& path) const;
    // The templates and scenes a file's fields name, resolved against the newest content.
    std::set<std::string> BoardsNamed(const std::string& path, const std::string& text) const;
    // Older generations, held weakly: gone once the game holds none of their objects.
    using Generation = std::map<std::string, std::weak_ptr<const engine::Asset>>;
    void Restart(std::unique_ptr<engine::AssetDatabase> fresh, const std::string& reason, const Texts& now);
    std::string LevelName() const;

    std::filesystem::path _folder;
    engine::World& _world;
    std::unique_ptr<engine::AssetDatabase> _content;
    std::vector<Generation> _older;
    std::ostream& _out;
    std::ostream& _err;
    ContentWatcher _watcher;
    Texts _played;  // the files of the content being played
    std::vector<std::string> _problems;
};

}  // namespace app
