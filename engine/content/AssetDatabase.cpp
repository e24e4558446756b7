/*
 * Loads a whole content source through ContentLoader and either keeps the resulting assets by path
 * or throws with the issues found. The engine's types are described before a loader runs, in the
 * constructor and in Check alike. Lookups by path go through Find, and RegisterScenes hands the
 * world a builder for each listed scene.
 */
#include "engine/content/AssetDatabase.h"

#include <filesystem>
#include <mutex>

#include "engine/EngineTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Scene.h"
#include "engine/core/World.h"

namespace engine {

void RegisterContentTypes() {
    // Once: databases may be made on several threads (parallel simulations).
    static std::once_flag once;
    std::call_once(once, [] {
        TypeBuilder<Asset>("Asset");
        TypeBuilder<Template>("Template").Base<Asset>().Info().isAsset = true;
        TypeBuilder<Scene>("Scene").Base<Asset>().Info().isAsset = true;
        TypeBuilder<SceneList>("SceneList");
    });
}

AssetDatabase::AssetDatabase(const ContentSource& source) {
    DescribeEngineTypes();
    ContentLoader loader(source);
    loader.LoadAll();
    std::vector<ContentIssue> issues = loader.TakeIssues();
    // Thrown before the assets are taken, so no database exists with only part of its content.
    if (!issues.empty()) throw ContentError(std::move(issues));
    _assets = loader.TakeAssets();
}

// Does the same load as the constructor, but hands the issues back and drops the assets with the
// loader.
std::vector<ContentIssue> AssetDatabase::Check(const ContentSource& source) {
    DescribeEngineTypes();
    ContentLoader loader(source);
    loader.LoadAll();
    return loader.TakeIssues();
}

std::vector<std::string> AssetDatabase::Paths() const {
    std::vector<std::string> out;
    for (auto& [path, _] : _assets) out.push_back(path);
    return out;
}

// The reference points into the map, so it is valid only as long as the database; copy the pointer
// to keep the asset longer.
const std::shared_ptr<const Asset>& AssetDatabase::Find(std::string_view path) const {
    auto it = _assets.find(path);
    if (it == _assets.end()) throw std::out_of_range("no asset '" + std::string(path) + "' in the content");
    return it->second;
}

std::string AssetDatabase::WrongType(std::string_view path, std::type_index wanted) const {
    const Asset& asset = *Find(path);
    std::string what = "'" + std::string(path) + "' is a " + TypeRegistry::Global().NameOf(typeid(asset));
    if (dynamic_cast<const Template*>(&asset))
        return what + " whose root has no " + TypeRegistry::Global().NameOf(wanted);
    return what + ", not a " + TypeRegistry::Global().NameOf(wanted);
}

void AssetDatabase::RegisterScenes(World& world) const {
    // Tested first because Find would report a missing list as std::out_of_range instead of a
    // ContentError.
    if (!Contains(kSceneList))
        throw ContentError(
            {{std::string(kSceneList), "", "the content has no scene list; scenes are registered from it"}});
    auto list = Get<SceneList>(kSceneList);
    for (std::size_t i = 0; i < list->Scenes.size(); ++i) {
        std::shared_ptr<const Scene> scene = list->Scenes[i].Shared();
        std::string name = std::filesystem::path(scene->Path()).stem().string();
        // The lambda holds its own shared pointer, so the scene can still be built after the
        // database is gone.
        world.RegisterScene(static_cast<int>(i), std::move(name), [scene](World& w) { scene->Build(w); });
    }
}

}  // namespace engine
