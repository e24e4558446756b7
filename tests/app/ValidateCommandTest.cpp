/*
 * Runs the validate command in process on small folders written by each test and compares exit
 * status, standard output and standard error. The fixture registers the test asset types first, so
 * that their names in the JSON are known when validation starts. Status 0 means no errors, 1 means
 * problems printed to standard output, and 2 means the command could not be carried out, with the
 * reason on standard error. The later tests move on to the embedded content, to engine types and
 * to a damaged copy of the shipped content.
 */
#include "app/ValidateCommand.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/ContentFixtures.h"
#include "support/Files.h"

using content_fixtures::FixtureContent;

namespace {

using testing_support::Outcome;

// The arguments are the words after "validate", so an empty list is the command without a folder.
// The two streams are kept apart because the tests also check which one a message went to.
Outcome Validate(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = app::RunValidate(args, out, err);
    return {status, out.str(), err.str()};
}

class ValidateCommand : public ::testing::Test {
protected:
    // SetUp runs before every test, so the registration is repeated when several tests share one
    // process.
    void SetUp() override { content_fixtures::RegisterFixtureTypes(); }
    // A member, so each test gets its own instance and files do not carry over from one test to
    // the next.
    FixtureContent content;
};

}  // namespace

TEST_F(ValidateCommand, ACleanFolderPassesWithStatusZero) {
    // An empty scene list is enough to pass: the file has to exist, but it need not name a scene.
    content.Write("Red.json", R"({"$type": "TestMaterial"})")
        .Write("scenes.json", R"({"$type": "SceneList", "Scenes": []})");
    Outcome run = Validate({content.Root().string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("no errors"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(ValidateCommand, PrintsEveryErrorWithFileAndPointerAndFailsWithStatusOne) {
    content.Write("levels/A.json", R"({"$type": "TestMaterial", "Shader": 1, "Color": [1, 2]})")
        .Write("B.json", R"({"$type": "TestTuning", "Level": 1, "Material": "../../etc/passwd"})")
        .Write("scenes.json", R"({"$type": "SceneList", "Scenes": []})");
    const std::string dir = content.Root().string();
    Outcome run = Validate({dir});
    EXPECT_EQ(run.status, 1);
    // The complete output is compared, so order and count matter. B.json comes first although it
    // was written second, so the report does not follow the order of writing. The error lines
    // repeat the folder as it was passed, while the summary shows its canonical path; the two
    // differ when the temporary directory is reached through a symbolic link.
    EXPECT_EQ(run.out, dir + "/B.json:/Material: path '../../etc/passwd' leaves the content folder\n" +  //
                           dir + "/levels/A.json:/Shader: expected a string, found an integer\n" +       //
                           dir + "/levels/A.json:/Color: expected a list of 4 numbers, found a list of 2\n" +
                           "content folder '" + std::filesystem::canonical(dir).string() + "': 3 errors\n");
}

// A folder with nothing the game could start (empty, or unrelated files) is refused,
// however sound its files are.
TEST_F(ValidateCommand, AFolderWithoutASceneListHasNothingToPlay) {
    const std::string dir = content.Root().string();
    Outcome empty = Validate({dir});
    EXPECT_EQ(empty.status, 1);
    // Only the first line is compared. If there were no newline, find would return npos and substr
    // would take the whole text.
    EXPECT_EQ(empty.out.substr(0, empty.out.find('\n')), dir + ": no scenes.json: nothing to play");
    // Both additions are harmless in themselves, so the status can stay at 1 only because the
    // scene list is still missing.
    content.Write("notes.txt", "unrelated").Write("Red.json", R"({"$type": "TestMaterial"})");
    EXPECT_EQ(Validate({dir}).status, 1);
}

// The boot scene's GameSceneLoader loads build index 1 once the publisher SDK is ready:
// a list without it is refused before the game would throw on its first screen.
TEST_F(ValidateCommand, ABootSceneWithAGameSceneLoaderNeedsASceneAtBuildIndexOne) {
    content
        .Write("scenes/Boot.json",
               R"({"$type": "Scene", "objects": [{"name": "Loader", "components": [{"$type": "GameSceneLoader"}]}]})")
        .Write("scenes.json", R"({"$type": "SceneList", "Scenes": ["scenes/Boot.json"]})");
    const std::string dir = content.Root().string();
    Outcome run = Validate({dir});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              dir +
                  "/scenes.json:/Scenes: no scene at build index 1: the boot scene's GameSceneLoader loads it once the "
                  "publisher SDK is ready");
    // The second version of scenes.json replaces the first. List positions are build indexes, so
    // Boot is 0 and Game is 1, the one the loader needs.
    content.Write("scenes/Game.json", R"({"$type": "Scene", "objects": []})")
        .Write("scenes.json", R"({"$type": "SceneList", "Scenes": ["scenes/Boot.json", "scenes/Game.json"]})");
    EXPECT_EQ(Validate({dir}).status, 0);
}

TEST_F(ValidateCommand, AMissingFolderOrBadArgumentsAreUsageErrors) {
    Outcome missing = Validate({(content.Root() / "nope").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nope: no content folder there"), std::string::npos) << missing.err;
    // Two folders and an unknown option: neither "a" nor "b" has to exist, as the command line is
    // already wrong.
    EXPECT_EQ(Validate({"a", "b"}).status, 2);
    EXPECT_EQ(Validate({"--strict"}).status, 2);
}

TEST_F(ValidateCommand, WithoutAFolderChecksTheEmbeddedContent) {
    Outcome run = Validate({});
    EXPECT_EQ(run.status, 0) << run.out;
    // An exact match: with no folder given, the summary names the embedded content instead of a
    // path.
    EXPECT_EQ(run.out, "embedded content: no errors\n");
}

TEST_F(ValidateCommand, NamesFileAndPointerOfMistakesInEngineTypes) {
    // Three mistakes in two files. The callback's target "Hud:Canvas" does resolve; its method is
    // what is wrong. The Canvas has a bad scaleMode of its own, and the callback to it must be
    // checked all the same.
    content.Write("materials/Ring.json", R"({"$type": "Material", "floats": {"_Fill": "full"}})")
        .Write("scenes/Game.json", R"({"$type": "Scene", "objects": [{"name": "Hud", "components": [
            {"$type": "Canvas", "scaleMode": "Stretch"},
            {"$type": "Button", "onClick": [{"target": "Hud:Canvas", "method": "Click"}]}]}]})")
        .Write("scenes.json", R"({"$type": "SceneList", "Scenes": ["scenes/Game.json"]})");
    const std::string dir = content.Root().string();
    Outcome run = Validate({dir});
    EXPECT_EQ(run.status, 1);
    // Pointer positions count from zero: components/1 is the Button, the second component of the
    // first object.
    EXPECT_EQ(run.out,
              dir + "/materials/Ring.json:/floats/_Fill: expected a number, found a string\n" + dir +
                  "/scenes/Game.json:/objects/0/components/0/scaleMode: 'Stretch' is not a member of CanvasScaleMode "
                  "(ConstantPixelSize, ScaleWithScreenSize)\n" +
                  dir +
                  "/scenes/Game.json:/objects/0/components/1/onClick/0/method: Canvas has no method 'Click' for "
                  "callbacks (TypeBuilder::Method)\n" +
                  "content folder '" + std::filesystem::canonical(dir).string() + "': 3 errors\n");
}

// A model whose accessor runs past its buffer (its count's digits made nines, so the file
// keeps its size and is still a .glb) is refused with its file and the glTF pointer.
TEST_F(ValidateCommand, ABrokenModelInTheShippedContentIsNamedByFileAndPointer) {
    // The damage is done to a copy, so the source tree stays untouched.
    const std::filesystem::path copy = content.Root() / "game";
    std::filesystem::copy(WC_SOURCE_DIR "/content", copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path rock = copy / "models" / "Rock.glb";
    std::string bytes = testing_support::ReadFile(rock);
    const std::size_t count = bytes.find("\"count\":");
    ASSERT_NE(count, std::string::npos);
    // The search text "count": is 8 characters long, so count + 8 is the first digit, provided no
    // space follows the colon. Each digit becomes a 9, for example 24 turns into 99, and the
    // lengths stored in the .glb still fit. The cast is needed because std::isdigit is undefined
    // for negative char values, which binary data can contain.
    for (std::size_t i = count + 8; std::isdigit(static_cast<unsigned char>(bytes[i])); ++i) bytes[i] = '9';
    // Binary mode keeps the bytes as they are, and the unnamed stream is closed at the end of the
    // statement, before validation opens the model.
    std::ofstream(rock, std::ios::binary | std::ios::trunc) << bytes;

    Outcome run = Validate({copy.string()});
    EXPECT_EQ(run.status, 1);
    // The first "count" in the file belongs to the first accessor, hence /accessors/0.
    EXPECT_NE(run.out.find(copy.string() + "/models/Rock.glb:/accessors/0: reaches beyond its buffer view or buffer\n"),
              std::string::npos)
        << run.out;
}
