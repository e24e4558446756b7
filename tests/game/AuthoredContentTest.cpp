// content/ is written by scripts/author_content.py: a hand edit of a generated file, or a
// script change committed without its output, would be lost the next time anyone runs the
// script. This runs it into a fresh folder and compares every JSON file both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/FileIO.h"
#include "game/util/Consts.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

std::set<std::string> JsonFilesUnder(const fs::path& root) {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            found.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return found;
}

TEST(AuthoredContent, TheCommittedContentIsExactlyWhatItsScriptWrites) {
    testing_support::TempFolder folder;
    const fs::path out = folder.Path() / "content";
    testing_support::ChildProcess script("/usr/bin/python3", {WC_SOURCE_DIR "/scripts/author_content.py", out.string()},
                                         folder.File("stdout"), folder.File("stderr"));
    script.Wait();
    ASSERT_EQ(script.ExitCode(), 0) << engine::FileIO::ReadText(folder.File("stderr"));

    const fs::path committed = fs::path(WC_SOURCE_DIR) / "content";
    const std::set<std::string> written = JsonFilesUnder(out);
    EXPECT_EQ(JsonFilesUnder(committed), written) << "content/ holds other files than the script writes";
    for (const std::string& name : written) {
        if (!fs::exists(committed / name)) continue;
        EXPECT_EQ(engine::FileIO::ReadText((committed / name).string()),
                  engine::FileIO::ReadText((out / name).string()))
            << "content/" << name << " differs from what scripts/author_content.py writes: run the script";
    }
}

// The script puts the content's objects on its own layer numbers (and writes the masks of
// the input and the cars from them); the game names them in Consts::Layers.
TEST(AuthoredContent, TheScriptsLayerNumbersAreTheGames) {
    const std::string script = engine::FileIO::ReadText(WC_SOURCE_DIR "/scripts/author_content.py");
    for (const auto& [name, layer] : std::vector<std::pair<std::string, int>>{{"ENTITY_LAYER", Consts::Layers::ENTITY},
                                                                              {"POINT_LAYER", Consts::Layers::POINT},
                                                                              {"GROUND_LAYER", Consts::Layers::GROUND},
                                                                              {"CAR_LAYER", Consts::Layers::CAR}}) {
        std::smatch number;
        ASSERT_TRUE(std::regex_search(script, number, std::regex("\\n" + name + " = (\\d+)\\n")))
            << name << " not in the script";
        EXPECT_EQ(std::stoi(number[1].str()), layer) << name;
    }
}

}  // namespace
