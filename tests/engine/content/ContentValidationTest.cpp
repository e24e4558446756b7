// Every kind of content error, each named by its file and the JSON pointer of the field.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentPath.h"
#include "engine/io/FileIO.h"
#include "support/ContentFixtures.h"

using namespace engine;
using namespace content_fixtures;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// One broken content and the single issue it must give. A new case should hold exactly one
// mistake, with any helper file in it valid, because the test fails on a second issue.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique and use only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    Files files;
    ContentIssue expected;  // message: a part of the message
};

// GoogleTest prints the parameter with this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

// The smallest valid asset: a TestMaterial with all its fields left at their defaults. It must
// stay above kCases, which copies it during static initialization, as objects in one source file
// are initialized from top to bottom.
const std::string kRed = R"({"$type": "TestMaterial"})";

// Wraps extra fields in an otherwise valid TestTuning. Level is always written because it is a
// required field, and a case that left it out would report a second issue. The comma is added only
// when there are fields: "\"Flag\": 1" gives {"$type": "TestTuning", "Level": 1, "Flag": 1}. The
// length of the prefix matters too: it is 34 characters, then come the comma and space and
// "Precise": with its space, so the number in NumberBeyondDouble starts at column 48, as that case
// expects.
std::string Tuning(const std::string& fields) {
    return R"({"$type": "TestTuning", "Level": 1)" + (fields.empty() ? "" : ", " + fields) + "}";
}

// A level template; `facade` and `charger` are extra fields of its two components.
std::string Level(const std::string& facade, const std::string& charger = "", const std::string& more = "") {
    // The order of objects here fixes the pointers in the cases: the facade is /root/components/0
    // and A's charger is /root/children/0/components/0. The other children each set up a failure:
    // two objects named Twin make a path ambiguous, Labels has two components of one type, and
    // Plain has none. The _id values equal the child's index, so listing Level/A twice in Chargers
    // puts id 0 at index 1 and breaks the facade's rule. Text in `more` follows the last child
    // directly and so has to begin with a comma.
    return R"({"$type": "Template", "root": {"name": "Level",
        "components": [{"$type": "TestFacade")" +
           (facade.empty() ? "" : ", " + facade) + R"(}],
        "children": [
          {"name": "A", "components": [{"$type": "TestCharger", "_id": 0)" +
           (charger.empty() ? "" : ", " + charger) + R"(}]},
          {"name": "B", "components": [{"$type": "TestCharger", "_id": 1}, {"$type": "TestLabel"}]},
          {"name": "Twin"}, {"name": "Twin"},
          {"name": "Labels", "components": [{"$type": "TestLabel"}, {"$type": "TestLabel"}]},
          {"name": "Plain"})" +
           more + R"(
        ]}})";
}

// Pointers are JSON pointers with indices from 0, so /Windows/1/Min is the Min of the second
// window; an empty pointer means the file as a whole. A missing key is reported at the place where
// it would have been, such as /Level. Two cases depend on their surroundings: CaseClash needs a
// file system that tells Red.json from red.json, since otherwise the second write would replace
// the first, and AssetOfAnotherType needs a B.json that is valid in itself, so that only the
// reference to it is wrong.
const std::vector<ErrorCase> kCases = {
    // --- the file --------------------------------------------------------
    {"SyntaxError",
     {{"A.json", "{\n  \"$type\": \"TestMaterial\",\n}"}},
     {"A.json", "", "parse error at line 3, column 1"}},
    // Found by fuzzing: the parser reports this as out_of_range, not as a parse error.
    {"NumberBeyondDouble",
     {{"A.json", Tuning(R"("Precise": 1e400)")}},
     {"A.json", "/Precise", "1e400 is out of range for a number (at most about 1.8e308) at line 1, column 48"}},
    {"NumberBeyondDoubleInAList",
     {{"A.json", Tuning(R"("Windows": [{}, {"Min": -2e999}])")}},
     {"A.json", "/Windows/1/Min", "-2e999 is out of range for a number"}},
    {"KeyTwice",
     {{"A.json", R"({"$type": "TestMaterial", "Shader": "a", "Shader": "b"})"}},
     {"A.json", "/Shader", "key 'Shader' appears twice"}},
    {"KeyTwiceDeep",
     {{"A.json", Tuning(R"("Windows": [{}, {"Min": 1, "Min": 2}])")}},
     {"A.json", "/Windows/1/Min", "appears twice"}},
    {"NotAnObject", {{"A.json", "[1, 2]"}}, {"A.json", "", "expected an object with a \"$type\" key"}},
    {"NoType", {{"A.json", "{}"}}, {"A.json", "/$type", "missing required key '$type'"}},
    {"UnknownType", {{"A.json", R"({"$type": "Nope"})"}}, {"A.json", "/$type", "unknown type 'Nope'"}},
    {"ComponentAsAsset",
     {{"A.json", R"({"$type": "TestLabel"})"}},
     {"A.json", "/$type", "TestLabel is not an asset type"}},
    {"CaseClash", {{"Red.json", kRed}, {"red.json", kRed}}, {"red.json", "", "differs from 'Red.json' only in case"}},
    // --- fields ----------------------------------------------------------
    {"UnknownField",
     {{"A.json", R"({"$type": "TestMaterial", "Shadr": "x"})"}},
     {"A.json", "/Shadr", "unknown field 'Shadr' of TestMaterial (did you mean 'Shader'?)"}},
    {"StringForInteger",
     {{"A.json", Tuning(R"("Count": "7")")}},
     {"A.json", "/Count", "expected an integer, found a string"}},
    {"FractionForInteger",
     {{"A.json", Tuning(R"("Count": 1.5)")}},
     {"A.json", "/Count", "expected an integer, found a number"}},
    {"IntegerOutOfRange",
     {{"A.json", Tuning(R"("Count": 3000000000)")}},
     {"A.json", "/Count", "3000000000 is out of range"}},
    {"FloatOutOfRange",
     {{"A.json", Tuning(R"("Speed": 1e300)")}},
     {"A.json", "/Speed", "out of range for a 32-bit float"}},
    {"NumberForBool",
     {{"A.json", Tuning(R"("Flag": 1)")}},
     {"A.json", "/Flag", "expected true or false, found an integer"}},
    {"ShortVector",
     {{"A.json", Tuning(R"("Offset": [1, 2])")}},
     {"A.json", "/Offset", "expected a list of 3 numbers, found a list of 2"}},
    {"VectorElement",
     {{"A.json", Tuning(R"("Tint": [1, "x", 3, 4])")}},
     {"A.json", "/Tint/1", "expected a number, found a string"}},
    {"ListElement",
     {{"A.json", Tuning(R"("Names": ["a", 2])")}},
     {"A.json", "/Names/1", "expected a string, found an integer"}},
    {"NotAList",
     {{"A.json", Tuning(R"("Capacities": 5)")}},
     {"A.json", "/Capacities", "expected a list, found an integer"}},
    {"EnumMember",
     {{"A.json", Tuning(R"("Fog": "Misty")")}},
     {"A.json", "/Fog", "'Misty' is not a member of TestFogMode (Linear, Exponential, ExponentialSquared)"}},
    {"FlagMember",
     {{"A.json", Tuning(R"("Keep": ["ToX", "ToW"])")}},
     {"A.json", "/Keep/1", "'ToW' is not a member of TestAxes"}},
    {"RecordField",
     {{"A.json", Tuning(R"("Windows": [{"Min": true}])")}},
     {"A.json", "/Windows/0/Min", "expected a number, found a boolean"}},
    {"RecordUnknownField",
     {{"A.json", Tuning(R"("Window": {"Mid": 1})")}},
     {"A.json", "/Window/Mid", "unknown field 'Mid' of TestRange"}},
    {"MissingRequired",
     {{"A.json", R"({"$type": "TestTuning"})"}},
     {"A.json", "/Level", "missing required field 'Level' of TestTuning"}},
    {"RequiredNull",
     {{"A.json", R"({"$type": "TestTuning", "Level": null})"}},
     {"A.json", "/Level", "'Level' is required and cannot be null"}},
    // --- asset references ------------------------------------------------
    {"NoSuchAsset",
     {{"A.json", Tuning(R"("Material": "materials/Nope.json")")}},
     {"A.json", "/Material", "unresolved reference: no asset 'materials/Nope.json'"}},
    {"AssetOfAnotherType",
     {{"A.json", Tuning(R"("Material": "B.json")")}, {"B.json", Tuning("")}},
     {"A.json", "/Material", "'B.json' is a TestTuning, not a TestMaterial"}},
    {"NotAnAssetFile",
     {{"A.json", Tuning(R"("Materials": ["README.md"])")}, {"README.md", "hi"}},
     {"A.json", "/Materials/0", "'README.md' is not an asset"}},
    {"LeavesTheFolder",
     {{"A.json", Tuning(R"("Material": "../../etc/passwd")")}},
     {"A.json", "/Material", "path '../../etc/passwd' leaves the content folder"}},
    {"ClimbsOutLater",
     {{"A.json", Tuning(R"("Material": "a/../../Red.json")")}},
     {"A.json", "/Material", "leaves the content folder"}},
    {"AbsolutePath",
     {{"A.json", Tuning(R"("Material": "/etc/passwd")")}},
     {"A.json", "/Material", "absolute path '/etc/passwd' refused"}},
    {"Backslash", {{"A.json", Tuning(R"("Material": "..\\Red.json")")}}, {"A.json", "/Material", "holds a backslash"}},
    {"ObjectReferenceInAnAsset",
     {{"A.json", Tuning(R"("Owner": "Level/A")")}},
     {"A.json", "/Owner", "only templates and scenes can refer to scene objects"}},
    {"NumberForAsset",
     {{"A.json", Tuning(R"("Material": 3)")}},
     {"A.json", "/Material", "expected the path of a TestMaterial asset"}},
    {"Cycle",
     {{"Loop.json", R"({"$type": "Template", "root": {"name": "L", "components": [
                  {"$type": "TestPiece"}, {"$type": "TestFacade", "PieceTemplate": "Loop.json"}]}})"}},
     {"Loop.json", "/root/components/1/PieceTemplate", "reference cycle: Loop.json -> Loop.json"}},
    {"TemplateRootLacksType",
     {{"S.json", R"({"$type": "TestPieceSettings", "PieceTemplate": "Level.json"})"}, {"Level.json", Level("")}},
     {"S.json", "/PieceTemplate", "the root of template 'Level.json' has no TestPiece"}},
    {"SceneListHole",
     {{"scenes.json", R"({"$type": "SceneList", "Scenes": [null]})"}},
     {"scenes.json", "/Scenes/0", "every build index needs a scene"}},
    // --- scene objects ---------------------------------------------------
    {"TemplateWithoutRoot",
     {{"T.json", R"({"$type": "Template"})"}},
     {"T.json", "/root", "missing required key 'root' of a template"}},
    {"ObjectWithoutName",
     {{"T.json", R"({"$type": "Template", "root": {}})"}},
     {"T.json", "/root/name", "missing required key 'name'"}},
    {"UnknownObjectKey",
     {{"T.json", R"({"$type": "Template", "root": {"name": "R", "nmae": 1}})"}},
     {"T.json", "/root/nmae", "unknown key 'nmae' of a scene object"}},
    {"LayerOutOfRange",
     {{"T.json", R"({"$type": "Template", "root": {"name": "R", "layer": 40}})"}},
     {"T.json", "/root/layer", "40 is out of range for this field (0 to 31)"}},
    {"UnknownComponent",
     {{"T.json", R"({"$type": "Template", "root": {"name": "R", "components": [{"$type": "Nope"}]}})"}},
     {"T.json", "/root/components/0/$type", "unknown component type 'Nope'"}},
    {"TransformAsComponent",
     {{"T.json", R"({"$type": "Template", "root": {"name": "R", "components": [{"$type": "Transform"}]}})"}},
     {"T.json", "/root/components/0/$type", "set it with the object's \"transform\" key"}},
    {"EnabledOnAComponent",
     {{"T.json",
       R"({"$type": "Template", "root": {"name": "R", "components": [{"$type": "TestLabel", "$enabled": false}]}})"}},
     {"T.json", "/root/components/0/$enabled", "TestLabel is not a behaviour"}},
    {"NoSuchObject",
     {{"L.json", Level(R"("MergeTutorial": "Level/Nope")")}},
     {"L.json", "/root/components/0/MergeTutorial",
      "unresolved reference 'Level/Nope': no object named 'Nope' under 'Level'"}},
    {"WrongTop",
     {{"L.json", Level(R"("MergeTutorial": "Other/A")")}},
     {"L.json", "/root/components/0/MergeTutorial", "no object named 'Other' at the top of this file"}},
    {"AmbiguousSiblings",
     {{"L.json", Level(R"("MergeTutorial": "Level/Twin")")}},
     {"L.json", "/root/components/0/MergeTutorial",
      "ambiguous reference 'Level/Twin': 2 objects named 'Twin' under 'Level'"}},
    {"NoSuchComponent",
     {{"L.json", Level(R"("Chargers": ["Level/A", "Level/Plain"])")}},
     {"L.json", "/root/components/0/Chargers/1", "'Level/Plain' has no TestCharger"}},
    {"SelectorOfAnotherType",
     {{"L.json", Level(R"("Chargers": ["Level/A", "Level/B:TestLabel"])")}},
     {"L.json", "/root/components/0/Chargers/1", "'Level/B:TestLabel' is a TestLabel; this field needs a TestCharger"}},
    {"UnknownSelector",
     {{"L.json", Level(R"("Anything": "Level/B:Nope")")}},
     {"L.json", "/root/components/0/Anything", "unknown type 'Nope'"}},
    {"AmbiguousComponents",
     {{"L.json", Level("", R"("_label": "Level/Labels")")}},
     {"L.json", "/root/children/0/components/0/_label", "'Level/Labels' has 2 components that are a TestLabel"}},
    {"EmptyReference",
     {{"L.json", Level("", R"("_zone": "")")}},
     {"L.json", "/root/children/0/components/0/_zone", "empty reference"}},
    {"CallbackMethod",
     {{"L.json", Level("", R"("_onFull": [{"target": "Level/B:TestCharger", "method": "Explode"}])")}},
     {"L.json", "/root/children/0/components/0/_onFull/0/method", "TestCharger has no method 'Explode'"}},
    {"CallbackOnTheObject",
     {{"L.json", Level("", R"("_onFull": [{"target": "Level/B", "method": "Unlock"}])")}},
     {"L.json", "/root/children/0/components/0/_onFull/0/method", "GameObject has no method 'Unlock'"}},
    {"RecordBaseField",
     {{"L.json", Level(R"("Tweens": [{"Nmae": "x"}])")}},
     {"L.json", "/root/components/0/Tweens/0/Nmae", "unknown field 'Nmae' of TestTweenDoer (did you mean 'Name'?)"}},
    {"CallbackWithoutMethod",
     {{"L.json", Level("", R"("_onFull": [{"target": "Level/B"}])")}},
     {"L.json", "/root/children/0/components/0/_onFull/0/method", "missing required key 'method'"}},
    // --- the types' own rules -------------------------------------------
    {"AssetRule",
     {{"A.json", Tuning(R"("Capacities": [1, -2])")}},
     {"A.json", "/Capacities/1", "capacity must be positive"}},
    {"ComponentRule",
     {{"L.json", Level("", R"("_capacity": -1)")}},
     {"L.json", "/root/children/0/components/0/_capacity", "must not be negative"}},
    {"RuleReadingAReference",
     {{"L.json", Level(R"("Chargers": ["Level/A", "Level/A"])")}},
     {"L.json", "/root/components/0/Chargers/1", "charger ids must match their index"}},
};

// Each entry of kCases becomes a test of its own with a new fixture object, so one failing case
// does not hide the others.
class ContentErrors : public ::testing::TestWithParam<ErrorCase> {
protected:
    void SetUp() override { RegisterFixtureTypes(); }
};

}  // namespace

// Check returns the issues as a list, whereas Load throws them in a ContentError, so this test can
// look at them directly.
TEST_P(ContentErrors, AreReportedWithFileAndPointer) {
    const ErrorCase& c = GetParam();
    // Created inside the test, so the files of one case are not seen by the next.
    FixtureContent content;
    for (auto& [path, text] : c.files) content.Write(path, text);
    std::vector<ContentIssue> issues = content.Check();
    // All issues are joined into one text, so that when the count is wrong the failure shows what
    // was reported.
    std::string all;
    for (auto& issue : issues) all += issue.ToString() + "\n";
    // Exactly one issue also rules out follow-on errors, such as a second report for the same bad
    // field. It is an ASSERT because the lines below read issues[0], which does not exist when the
    // list is empty.
    ASSERT_EQ(issues.size(), 1u) << all;
    EXPECT_EQ(issues[0].file, c.expected.file);
    EXPECT_EQ(issues[0].pointer, c.expected.pointer);
    // File and pointer must match exactly, but the message only has to contain the expected part:
    // "appears twice" is found in "key 'Min' appears twice".
    EXPECT_NE(issues[0].message.find(c.expected.message), std::string::npos) << issues[0].message;
}

// The lambda names each test after its case, as in
// Content/ContentErrors.AreReportedWithFileAndPointer/KeyTwice, so one case can be run alone with
// a filter. Without it the tests would be numbered, and inserting a case would shift the numbers
// after it.
INSTANTIATE_TEST_SUITE_P(Content, ContentErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// A plain TEST has no fixture to register the types, so this one and those below that load assets
// do it themselves.
TEST(ContentValidation, ALoadReportsEveryErrorOfEveryFile) {
    RegisterFixtureTypes();
    FixtureContent content;
    // Five things are wrong or depend on something wrong, but three issues are expected: two bad
    // fields in A, one in B. The references from A and C to the faulty B add none, and neither
    // does the negative capacity in C, which is an error by itself in the AssetRule case above.
    content.Write("A.json", Tuning(R"("Count": "x", "Speed": true, "Material": "B.json")"))
        .Write("B.json", R"({"$type": "TestMaterial", "Shader": 1})")
        .Write("C.json", Tuning(R"("Material": "B.json", "Capacities": [-1])"));
    try {
        content.Load();
        // Reached only if Load returns normally; an exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        // B.json's own error is reported once; A.json and C.json that need it say nothing
        // more about it, and C.json's rule is not run on a record that misses a part.
        std::vector<std::string> lines;
        for (auto& issue : e.Issues()) lines.push_back(issue.ToString());
        // Whole lines are compared in order, so both the wording and the sequence are fixed: the
        // issues of A.json come before those of B.json.
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "A.json:/Count: expected an integer, found a string",
                             "A.json:/Speed: expected a number, found a boolean",
                             "B.json:/Shader: expected a string, found an integer",
                         }));
        // The exception's text starts its list right after the count, so a log of what() alone
        // shows each file and pointer.
        EXPECT_NE(std::string(e.what()).find("3 content errors\nA.json:/Count"), std::string::npos);
    }
}

TEST(ContentValidation, FilesOutsideTheFolderAreNeverReached) {
    RegisterFixtureTypes();
    FixtureContent content;
    // A valid asset just outside: if a reference reached it, it would load without error.
    std::ofstream(content.Outside() / "Secret.json") << kRed;
    // One reference climbs out with "..", the other names the same file by its absolute path,
    // which is known only at run time and is therefore joined in between two raw strings.
    content.Write("A.json", Tuning(R"("Materials": ["../Secret.json", ")" +
                                   (content.Outside() / "Secret.json").string() + R"("])"));
    // Link.json leads to a file outside and Up to a folder outside, so both kinds of link are
    // covered. Neither is mentioned by A.json: links are checked when the folder is listed, not
    // when something refers to them.
    std::filesystem::create_symlink(content.Outside() / "Secret.json", content.Root() / "Link.json");
    std::filesystem::create_symlink(content.Outside(), content.Root() / "Up");
    content.Write("Red.json", kRed);
    // The counterpart to the two links above: its target is inside the folder, so it must not
    // appear among the issues.
    std::filesystem::create_symlink(content.Root() / "Red.json", content.Root() / "Alias.json");

    std::vector<ContentIssue> issues = content.Check();
    std::vector<std::string> lines;
    lines.reserve(issues.size());
    for (auto& issue : issues) lines.push_back(issue.ToString());
    // The last two lines have no pointer, since a link is refused as a whole and no field is
    // involved. Alias.json and Red.json are absent because nothing is wrong with them.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "A.json:/Materials/0: path '../Secret.json' leaves the content folder",
                         "A.json:/Materials/1: absolute path '" + (content.Outside() / "Secret.json").string() +
                             "' refused: paths are relative to the content folder",
                         "Link.json: symbolic link leads out of the content folder; refused",
                         "Up: symbolic link leads out of the content folder; refused",
                     }));
    // A link to a file inside the folder is an asset like any other.
    FixtureContent inside;
    // A second content is needed because Load throws on any issue, and the first one still holds
    // the refused links.
    inside.Write("Red.json", kRed);
    std::filesystem::create_symlink(inside.Root() / "Red.json", inside.Root() / "Alias.json");
    // kRed sets no colour, so the expected value is the default, 1 in all four components.
    EXPECT_EQ(inside.Load().Get<TestMaterial>("Alias.json")->Color, glm::vec4(1));
}

// Files behind a linked folder, hidden files, and a file that became a link out of the
// folder after it was listed are never read.
TEST(ContentValidation, LinkedFoldersHiddenFilesAndLaterLinksAreNeverRead) {
    RegisterFixtureTypes();
    FixtureContent content;
    // The folder has to exist first: an ofstream does not create folders, and its failure to open
    // would go unnoticed here.
    std::filesystem::create_directories(content.Outside() / "elsewhere");
    std::ofstream(content.Outside() / "elsewhere" / "Secret.json") << kRed;
    std::filesystem::create_symlink(content.Outside() / "elsewhere", content.Root() / "Up");
    content.Write(".hidden/Red.json", kRed).Write("Red.json", kRed);
    // Both targets hold valid assets, so if the listing followed the link or entered the hidden
    // folder, these references would resolve and the expected errors would be missing.
    content.Write("A.json", Tuning(R"("Materials": ["Up/Secret.json", ".hidden/Red.json"])"));

    std::vector<std::string> lines;
    for (auto& issue : content.Check()) lines.push_back(issue.ToString());
    // The hidden folder gives no issue of its own; it is passed over silently, and only the
    // reference into it is reported. The refused link is reported in its own right as well as
    // through the reference that needed it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "A.json:/Materials/0: unresolved reference: no asset 'Up/Secret.json' in the content",
                         "A.json:/Materials/1: unresolved reference: no asset '.hidden/Red.json' in the content",
                         "Up: symbolic link leads out of the content folder; refused",
                     }));

    // Must be built while Red.json is still an ordinary file, so that the swap below happens
    // behind the back of a source that already exists.
    FolderContentSource source(content.Root());
    // Read checks the path itself and does not rely on callers asking only for listed files.
    EXPECT_THROW(source.Read("Up/Secret.json"), IoError);
    // The old file has to go first, because create_symlink throws when the name is already taken.
    std::filesystem::remove(content.Root() / "Red.json");
    std::filesystem::create_symlink(content.Outside() / "elsewhere" / "Secret.json", content.Root() / "Red.json");
    try {
        source.Read("Red.json");
        FAIL() << "read a file out of the folder";
    } catch (const IoError& e) {
        // The reason is compared as well as the type, since an IoError for a file that merely
        // could not be opened would prove nothing about the link.
        EXPECT_EQ(e.Reason(), "leads out of the content folder; refused");
    }
}

// Keys of a map never pass through a file system, so the source has to check them itself. A key
// that is not in normal form is refused too: "a//b.json" is left out although it would normalize
// to "a/b.json".
TEST(ContentValidation, MemoryContentRefusesPathsOutOfTheContent) {
    MemoryContentSource source(
        std::map<std::string, std::string>{{"../x.json", kRed}, {"a//b.json", kRed}, {"ok.json", kRed}});
    EXPECT_EQ(source.Files(), (std::vector<std::string>{"ok.json"}));
    // Stops the test before the list is indexed. The issue for "../x.json" comes first because a
    // std::map is ordered by key and '.' sorts before 'a'.
    ASSERT_EQ(source.ListingIssues().size(), 2u);
    EXPECT_EQ(source.ListingIssues()[0].ToString(), "../x.json: path '../x.json' leaves the content folder");
}

TEST(ContentPath, NormalizesOrRefuses) {
    struct Case {
        const char* path;
        const char* normal;  // null: refused
    };
    // A ".." removes the part before it, so "a/x/../b.json" becomes "a/b.json". In
    // "a/../../a.json" the first ".." uses up "a" and the second has nothing left to remove, so
    // the path is refused even though it ends in a plain name. The empty path and "." are refused
    // because they name no file.
    for (const Case& c : std::vector<Case>{{"a/b.json", "a/b.json"},
                                           {"./a//b.json", "a/b.json"},
                                           {"a/x/../b.json", "a/b.json"},
                                           {"..", nullptr},
                                           {"../a.json", nullptr},
                                           {"a/../../a.json", nullptr},
                                           {"/etc/passwd", nullptr},
                                           {"C:/x.json", nullptr},
                                           {"a\\b.json", nullptr},
                                           {"", nullptr},
                                           {".", nullptr}}) {
        // Declared inside the loop, so a reason left by an earlier case cannot satisfy the check
        // for this one.
        std::string problem;
        auto normal = NormalizeContentPath(c.path, &problem);
        if (c.normal) {
            // If the path is refused by mistake, the reason takes the place of the result, so the
            // failure message shows why.
            EXPECT_EQ(normal.value_or("refused: " + problem), c.normal) << c.path;
        } else {
            EXPECT_FALSE(normal) << c.path;
            // A refusal must also explain itself, because the reason ends up in the issue shown to
            // the author of the content.
            EXPECT_FALSE(problem.empty()) << c.path;
        }
    }
}
