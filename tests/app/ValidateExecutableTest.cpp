// `windcharge validate` as players and authors run it: the real executable on broken
// content folders. Each problem is one line FILE:POINTER: message on standard output,
// and the exit status says what happened (0 clean, 1 problems, 2 no folder or usage).
// Object references and the types' own rules need component types with such fields,
// which the game does not register yet; ContentValidationTest covers them in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

using content_fixtures::FixtureContent;

namespace {

using testing_support::Outcome;
using testing_support::RunWindcharge;

using Files = std::vector<std::pair<std::string, std::string>>;

// One case of the table: the files to create and the single problem they must cause. Everything
// else in the files has to be valid, because the test accepts exactly one error.
struct BrokenFolder {
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits and underscores.
    const char* name;
    // Pairs of path and text. A path that starts with '@' makes a symbolic link instead, with the
    // text as its target.
    Files files;
    // Compared as the beginning of the output, so a case may leave out the tail of a message.
    std::string line;  // the one problem, after "DIR/"
};

// Googletest finds this through the type's namespace and prints a failing case by its name;
// without it the parameter would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const BrokenFolder& c) { return out << c.name; }

// The argument is pasted in as JSON, not quoted as a path, so callers can also build wrong lists:
// "3" gives [3], "null" gives [null] and an empty string gives an empty list.
std::string SceneList(const std::string& scenes) { return R"({"$type": "SceneList", "Scenes": [)" + scenes + "]}"; }
// Takes JSON text too, so a case can pass a root with a missing name or a misspelt key.
std::string TemplateRoot(const std::string& root) { return R"({"$type": "Template", "root": )" + root + "}"; }
// Has to stay above kBroken: objects at namespace scope in one source file are initialised from
// top to bottom, and the table copies this string.
const std::string kScene = R"({"$type": "Scene", "objects": [{"name": "Root"}]})";

const std::vector<BrokenFolder> kBroken = {
    // --- the file ----------------------------------------------------------
    {"SyntaxError", {{"A.json", "{\n  \"$type\": \"Scene\",\n}"}}, "A.json: parse error at line 3, column 1"},
    {"NumberBeyondDouble",
     {{"A.json", R"({"$type": "Scene", "objects": [], "x": 1e400})"}},
     "A.json:/x: 1e400 is out of range for a number (at most about 1.8e308) at line 1, column 40"},
    {"NestedTooDeep",
     {{"A.json",
       "{\"$type\": \"Scene\", \"objects\": [], \"x\": " + std::string(200, '[') + std::string(200, ']') + "}"}},
     "A.json:/x" +
         [] {
             std::string p;
             // The outer object is level 1 and the list at /x is level 2, so the list at /x plus n
             // times "/0" is level 2 + n. With n = 127 that is level 129, the first one past the
             // limit of 128. The 200 brackets in the file go well beyond it.
             for (int i = 0; i < 127; ++i) p += "/0";
             return p;
         }() +
         ": nested deeper than 128 levels of objects and lists"},
    {"KeyTwice",
     {{"A.json", R"({"$type": "Scene", "objects": [], "objects": []})"}},
     "A.json:/objects: key 'objects' appears twice"},
    {"NotAnObject", {{"A.json", "[1, 2]"}}, "A.json: expected an object with a \"$type\" key"},
    {"NoType", {{"A.json", "{}"}}, "A.json:/$type: missing required key '$type'"},
    {"UnknownType", {{"A.json", R"({"$type": "Nope"})"}}, "A.json:/$type: unknown type 'Nope'"},
    {"ComponentAsAsset", {{"A.json", R"({"$type": "Transform"})"}}, "A.json:/$type: Transform is not an asset type"},
    {"CaseClash", {{"Main.json", kScene}, {"main.json", kScene}}, "main.json: differs from 'Main.json' only in case"},
    {"LinkOutOfTheFolder",
     {{"@Link.json", "/etc/passwd"}},
     "Link.json: symbolic link leads out of the content folder; refused"},
    // --- fields --------------------------------------------------------------
    {"UnknownField",
     {{"scenes.json", R"({"$type": "SceneList", "Scenes": [], "Scnes": []})"}},
     "scenes.json:/Scnes: unknown field 'Scnes' of SceneList (did you mean 'Scenes'?)"},
    {"NotAList",
     {{"scenes.json", R"({"$type": "SceneList", "Scenes": 5})"}},
     "scenes.json:/Scenes: expected a list, found an integer"},
    {"NumberForAsset", {{"scenes.json", SceneList("3")}}, "scenes.json:/Scenes/0: expected the path of a Scene asset"},
    // --- references ------------------------------------------------------------
    {"NoSuchAsset",
     {{"scenes.json", SceneList(R"("scenes/Nope.json")")}},
     "scenes.json:/Scenes/0: unresolved reference: no asset 'scenes/Nope.json'"},
    {"AssetOfAnotherType",
     {{"scenes.json", SceneList(R"("T.json")")}, {"T.json", TemplateRoot(R"({"name": "R"})")}},
     "scenes.json:/Scenes/0: 'T.json' is a Template, not a Scene"},
    {"NotAnAssetFile",
     {{"scenes.json", SceneList(R"("README.md")")}, {"README.md", "notes"}},
     "scenes.json:/Scenes/0: 'README.md' is not an asset"},
    {"LeavesTheFolder",
     {{"scenes.json", SceneList(R"("../../etc/passwd")")}},
     "scenes.json:/Scenes/0: path '../../etc/passwd' leaves the content folder"},
    {"AbsolutePath",
     {{"scenes.json", SceneList(R"("/etc/passwd")")}},
     "scenes.json:/Scenes/0: absolute path '/etc/passwd' refused"},
    {"Backslash",
     {{"scenes.json", SceneList(R"("..\\Main.json")")}},
     "scenes.json:/Scenes/0: path '..\\Main.json' holds a backslash"},
    {"SceneListHole", {{"scenes.json", SceneList("null")}}, "scenes.json:/Scenes/0: every build index needs a scene"},
    // --- scene objects -----------------------------------------------------------
    {"TemplateWithoutRoot",
     {{"T.json", R"({"$type": "Template"})"}},
     "T.json:/root: missing required key 'root' of a template"},
    {"ObjectsNotAList",
     {{"S.json", R"({"$type": "Scene", "objects": {}})"}},
     "S.json:/objects: expected a list, found an object"},
    {"ObjectWithoutName", {{"T.json", TemplateRoot("{}")}}, "T.json:/root/name: missing required key 'name'"},
    {"UnknownObjectKey",
     {{"T.json", TemplateRoot(R"({"name": "R", "nmae": 1})")}},
     "T.json:/root/nmae: unknown key 'nmae' of a scene object"},
    {"IntegerPastEveryInteger",
     {{"T.json", TemplateRoot(R"({"name": "R", "layer": 99999999999999999999})")}},
     "T.json:/root/layer: 1e+20 is out of range for this field (0 to 31)"},
    {"LayerOutOfRange",
     {{"T.json", TemplateRoot(R"({"name": "R", "layer": 40})")}},
     "T.json:/root/layer: 40 is out of range for this field (0 to 31)"},
    {"UnknownComponent",
     {{"T.json", TemplateRoot(R"({"name": "R", "components": [{"$type": "Nope"}]})")}},
     "T.json:/root/components/0/$type: unknown component type 'Nope'"},
    {"TransformAsComponent",
     {{"T.json", TemplateRoot(R"({"name": "R", "components": [{"$type": "Transform"}]})")}},
     "T.json:/root/components/0/$type: every scene object has its Transform"},
    {"GameComponentField",
     {{"T.json", TemplateRoot(R"({"name": "R", "components": [{"$type": "ControllerHub", "x": 1}]})")}},
     "T.json:/root/components/0/x: unknown field 'x' of ControllerHub"},
};

// Holds no state: the folder is created in the test body, once for each case.
class ValidateExecutable : public ::testing::TestWithParam<BrokenFolder> {};

}  // namespace

TEST_P(ValidateExecutable, PrintsTheProblemWithFileAndPointerAndExitsWithOne) {
    const BrokenFolder& c = GetParam();
    FixtureContent content;
    // A folder without a scene list is refused for that alone; these cases are about one other problem.
    if (std::none_of(c.files.begin(), c.files.end(), [](const auto& f) { return f.first == "scenes.json"; }))
        content.Write("scenes.json", SceneList(""));
    // Runs after the default scene list is written, which is added only when the case brings no
    // scenes.json of its own.
    for (const auto& [path, text] : c.files) {
        // "@Link.json" creates Link.json pointing to the given target. create_symlink makes no
        // parent folders, so such a link has to sit in a folder that already exists.
        if (path.starts_with('@'))
            std::filesystem::create_symlink(text, content.Root() / path.substr(1));
        else
            content.Write(path, text);
    }
    const std::string dir = content.Root().string();
    // Starts the built program as a child process, so the types it knows are the ones it registers
    // itself, not any set up by this test.
    const Outcome run = RunWindcharge({"validate", dir});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    // Problems in the content are results, not failures of the command, so nothing may go to
    // standard error.
    EXPECT_EQ(run.err, "");
    // Position 0 makes this the first line of the output, before the summary.
    EXPECT_EQ(run.out.rfind(dir + "/" + c.line, 0), 0u) << run.out;
    // The quote and colon before the number rule out counts such as 11, so one mistake must not
    // set off follow-up errors.
    EXPECT_NE(run.out.find("': 1 error\n"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(EachProblem, ValidateExecutable, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenFolder>& info) {
                             // The full name then reads like
                             // EachProblem/ValidateExecutable.PrintsTheProblemWithFileAndPointerAndExitsWithOne/KeyTwice,
                             // which allows a single case to be picked with a filter.
                             return std::string(info.param.name);
                         });

TEST(ValidateExecutableStatus, CleanContentPassesAndAMissingFolderOrBadArgumentsExitWithTwo) {
    FixtureContent content;
    // The list refers to a scene that really exists, so this also covers a reference that
    // resolves.
    content.Write("scenes.json", SceneList(R"("scenes/Main.json")")).Write("scenes/Main.json", kScene);
    const Outcome clean = RunWindcharge({"validate", content.Root().string()});
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_NE(clean.out.find(": no errors\n"), std::string::npos) << clean.out;

    const Outcome embedded = RunWindcharge({"validate"});
    EXPECT_EQ(embedded.status, 0) << embedded.out;
    EXPECT_EQ(embedded.out, "embedded content: no errors\n");

    // The path lies inside a fresh folder, so it is certain not to exist.
    const std::string missing = (content.Root() / "nope").string();
    const Outcome none = RunWindcharge({"validate", missing});
    EXPECT_EQ(none.status, 2);
    // The reason goes to standard error alone; a script that reads problem lines from standard
    // output gets none.
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "windcharge validate: " + missing + ": no content folder there\n");

    EXPECT_EQ(RunWindcharge({"validate", "a", "b"}).status, 2);
    // A command name the program does not know ends with the same status as bad arguments to a
    // known one.
    EXPECT_EQ(RunWindcharge({"frobnicate"}).status, 2);
}

// The other commands answer a command line they cannot run the way validate does: one
// line naming the option, and 2, which scripts can tell from a run that failed (1).
TEST(CommandLineStatus, BadOptionsOfEveryCommandExitWithTwoAndNameTheOption) {
    // err is the complete text expected on standard error, newline included, so an extra line
    // would fail the case.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The range-based for keeps the temporary vector alive until the loop ends, so the reference c
    // stays valid. In the third case --frames has a proper value, and the command is refused
    // because --headless is absent.
    for (const Case& c : std::vector<Case>{
             {{"run", "--headless", "--bogus"}, "windcharge run: unknown option '--bogus'\n"},
             {{"run", "--headless", "--frames"}, "windcharge run: --frames needs a value\n"},
             {{"run", "--frames", "2"}, "windcharge run: only --headless runs exist so far\n"},
             {{"play", "--size", "wide"},
              "windcharge play: --size 'wide': expected WIDTHxHEIGHT, each side 1 to 8192, such as 1280x720\n"},
         }) {
        const Outcome outcome = RunWindcharge(c.args);
        // The failure message reads args[1], so every case needs at least two words.
        EXPECT_EQ(outcome.status, 2) << c.args[1];
        EXPECT_EQ(outcome.err, c.err);
    }
}
