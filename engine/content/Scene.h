// Scene: the scene objects of one scene, in the same format as templates, built into
// the world when the scene at its build index is loaded (see AssetDatabase::RegisterScenes).
// SceneList: the scenes by build index, authored as "scenes.json" at the content's top.
#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Prototype.h"

namespace engine {

class Scene final : public Asset {
public:
    // Makes every object of the scene as roots of the world.
    void Build(World& world) const;
    const Prototype& GetPrototype() const { return _prototype; }

private:
    friend class ContentLoader;
    Prototype _prototype;
};

class SceneList final : public Asset {
public:
    // Index in the list = build index.
    std::vector<AssetRef<Scene>> Scenes;

    static void Describe(TypeBuilder<SceneList>& type);
};

}  // namespace engine
