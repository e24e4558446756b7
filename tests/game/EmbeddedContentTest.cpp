#include "engine/content/EmbeddedContent.h"

#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Scene.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

using namespace engine;
using namespace game;

// The content/ folder as built into the executable: it must load as shipped.
TEST(EmbeddedContent, HoldsTheContentFolderAndLoadsCleanly) {
    RegisterGameTypes();
    MemoryContentSource source(EmbeddedContentFiles());
    EXPECT_TRUE(source.ListingIssues().empty());
    const auto& files = source.Files();
    EXPECT_NE(std::find(files.begin(), files.end(), "scenes.json"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "README.md"), files.end());  // not an asset, still embedded

    AssetDatabase db(source);
    World world;
    db.RegisterScenes(world);
    EXPECT_TRUE(db.Contains("scenes.json"));
}
