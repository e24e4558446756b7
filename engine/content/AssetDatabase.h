// AssetDatabase: the loaded content. Built from a content source (a folder, or the
// content embedded into the executable), it loads every asset once, resolves every
// reference and checks everything before the game runs; a load with any problem throws
// ContentError listing all of them. Afterwards it is read-only: assets are shared by
// reference (AssetRef) and may outlive the database.
#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/ContentIssue.h"
#include "engine/content/ContentSource.h"
#include "engine/content/TemplateRef.h"

namespace engine {

class World;

class AssetDatabase {
public:
    // The scene list: which scene file has which build index.
    static constexpr std::string_view kSceneList = "scenes.json";

    explicit AssetDatabase(const ContentSource& source);

    // Every problem of `source`; empty when it loads cleanly.
    static std::vector<ContentIssue> Check(const ContentSource& source);

    // The asset at `path`; throws std::out_of_range when there is none and
    // std::invalid_argument when it is not a T.
    template <class T>
    AssetRef<T> Get(std::string_view path) const {
        auto typed = std::dynamic_pointer_cast<const T>(Find(path));
        if (!typed) throw std::invalid_argument(WrongType(path, typeid(T)));
        return AssetRef<T>(std::move(typed));
    }
    template <class T>
    TemplateRef<T> GetTemplate(std::string_view path) const {
        auto source = Get<Template>(path).Shared();
        if (!source->RootAccepts(&FieldCodec<Ref<T>>::Accepts)) throw std::invalid_argument(WrongType(path, typeid(T)));
        return TemplateRef<T>(std::move(source));
    }
    bool Contains(std::string_view path) const { return _assets.find(path) != _assets.end(); }
    std::vector<std::string> Paths() const;
    std::size_t Count() const { return _assets.size(); }

    // Registers every scene of the scene list with `world` at its build index, named
    // after its file ("scenes/Game.json" -> "Game"). Throws ContentError when the
    // content has no scene list.
    void RegisterScenes(World& world) const;

private:
    const std::shared_ptr<const Asset>& Find(std::string_view path) const;
    std::string WrongType(std::string_view path, std::type_index wanted) const;

    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> _assets;
};

// The engine's own asset types (Template, Scene, SceneList); registered by the database.
void RegisterContentTypes();

}  // namespace engine
