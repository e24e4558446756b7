/*
 * Checks the comparison of two JSON documents, field by field, and of two content folders, file by
 * file. ExpectChanges matches the changes by position, so their order is checked along with their
 * pointers and values. The folder test writes matching, differing and one-sided files into two
 * temporary folders, then looks at the list of files and at the fields or note of each.
 */
#include "app/simulate/ContentDiff.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::ordered_json;
using simulate::ContentDiff;
using simulate::FieldChange;

// One expected change. A side that lacks the field is nullopt. The values are compact JSON text,
// so a string keeps its quotes and differs from a number with the same digits.
struct Expected {
    std::string pointer;
    std::optional<std::string> a, b;
    std::string kind;
};

void ExpectChanges(const std::vector<FieldChange>& got, const std::vector<Expected>& expected) {
    // Stops before the loop would index past the shorter list. In a helper like this ASSERT
    // returns to the calling test, which then goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected[i].pointer);
        EXPECT_EQ(got[i].pointer, expected[i].pointer);
        EXPECT_EQ(got[i].a, expected[i].a);
        EXPECT_EQ(got[i].b, expected[i].b);
        EXPECT_EQ(got[i].Kind(), expected[i].kind);
    }
}

TEST(ContentDiff, NamesEveryChangedAddedAndRemovedFieldByPointerWithBothValues) {
    // Fields of A are reported in the order they stand in A, which ordered_json keeps; those only
    // B has follow, so /New comes last.
    const Json a = Json::parse(R"({
        "TargetCurrency": 1400, "InitialCurrency": 50, "Speed": 1.0, "Name": "Level2",
        "Capacities": [5, 8, 12], "Ease": {"Kind": "OutQuad", "Time": 0.25},
        "Old": {"Deep": [1, 2]}, "Tail": [1, 2, 3], "Shape": [1], "a/b~c": 1})");
    // Arrays are compared index by index: the fourth capacity is an addition at /Capacities/3. A
    // value whose kind changes, such as Shape from [1] to 1, is one change of the whole value.
    const Json b = Json::parse(R"({
        "TargetCurrency": 2800, "InitialCurrency": 50, "Speed": 1, "Name": "Level2b",
        "Capacities": [5, 9, 12, 20], "Ease": {"Kind": "OutQuad"},
        "Tail": [1], "Shape": 1, "a/b~c": 2, "New": {"X": true}})");
    // In a JSON pointer "/" inside a key is written ~1 and "~" is written ~0, so the key a/b~c
    // becomes /a~1b~0c.
    ExpectChanges(ContentDiff::Diff(a, b), {
                                               {"/TargetCurrency", "1400", "2800", "changed"},
                                               // 1.0 and 1 are the same number: no change for /Speed.
                                               {"/Name", R"("Level2")", R"("Level2b")", "changed"},
                                               {"/Capacities/1", "8", "9", "changed"},
                                               {"/Capacities/3", std::nullopt, "20", "added"},
                                               {"/Ease/Time", "0.25", std::nullopt, "removed"},
                                               // A subtree only one side has is one change, not one per leaf.
                                               {"/Old", R"({"Deep":[1,2]})", std::nullopt, "removed"},
                                               {"/Tail/1", "2", std::nullopt, "removed"},
                                               {"/Tail/2", "3", std::nullopt, "removed"},
                                               {"/Shape", "[1]", "1", "changed"},
                                               {"/a~1b~0c", "1", "2", "changed"},
                                               {"/New", std::nullopt, R"({"X":true})", "added"},
                                           });
    EXPECT_TRUE(ContentDiff::Diff(a, a).empty());
    // Documents of different kinds differ as a whole.
    ExpectChanges(ContentDiff::Diff(Json::parse("[1]"), Json::parse("{}")), {{"", "[1]", "{}", "changed"}});
}

// Two fresh folders for each test, a for the old side and b for the new one.
class ContentDiffFolders : public testing::Test {
protected:
    void Write(const testing_support::TempFolder& folder, const std::string& file, const std::string& text) {
        testing_support::WriteFile(folder.Path(), file, text);
    }
    testing_support::TempFolder a, b;
};

TEST_F(ContentDiffFolders, ListsFilesAddedRemovedAndChangedWithTheirFieldsInPathOrder) {
    // Same.json is equal on both sides and must not be listed at all. Deep.json differs in one
    // array element and lies two folders down, so the walk has to go into subfolders.
    for (auto* folder : {&a, &b}) {
        Write(*folder, "levels/Same.json", R"({"X": 1})");
        Write(*folder, "settings/Sub/Deep.json", folder == &a ? R"({"Y": [1, 2]})" : R"({"Y": [1, 3]})");
    }
    Write(a, "levels/Level2.json", R"({"TargetCurrency": 1400, "Gone": 3})");
    Write(b, "levels/Level2.json", R"({"TargetCurrency": 2800, "Added": "x"})");
    Write(a, "levels/Old.json", "{}");
    Write(b, "levels/New.json", "{}");
    // Not a JSON file, so a difference can only be told as a note, without fields.
    Write(a, "README.md", "one");
    Write(b, "README.md", "two");
    // Equal values in different whitespace: the file is still listed as changed, but with no
    // fields.
    Write(a, "levels/Layout.json", R"({"A": 1, "B": 2})");
    Write(b, "levels/Layout.json", "{\n \"A\": 1,\n \"B\": 2\n}\n");
    // Only B's text is cut short. One side that does not parse is enough to fall back from fields
    // to comparing the text.
    Write(a, "levels/Broken.json", R"({"A": 1})");
    Write(b, "levels/Broken.json", R"({"A": )");

    const auto changes = ContentDiff::Folders(a.Path(), b.Path());
    std::vector<std::string> listed;
    listed.reserve(changes.size());
    for (const auto& c : changes) listed.push_back(c.kind + " " + c.file);
    // Sorted by path, whatever the kind of change. README.md comes first because upper case sorts
    // before lower case.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"changed README.md", "changed levels/Broken.json", "changed levels/Layout.json",
                                        "changed levels/Level2.json", "added levels/New.json",
                                        "removed levels/Old.json", "changed settings/Sub/Deep.json"}));
    // The checks below index the list, so its length has to be certain first.
    ASSERT_EQ(changes.size(), 7u);
    EXPECT_EQ(changes[0].note, "the text differs");
    EXPECT_EQ(changes[1].note, "not JSON on both sides: the text differs");
    EXPECT_TRUE(changes[2].fields.empty());
    EXPECT_EQ(changes[2].note, "the same values: only the layout of the text differs");
    // /Gone is a field of A and comes before /Added, which only B has.
    ExpectChanges(changes[3].fields, {{"/TargetCurrency", "1400", "2800", "changed"},
                                      {"/Gone", "3", std::nullopt, "removed"},
                                      {"/Added", std::nullopt, R"("x")", "added"}});
    // A file that only one side has is listed as a whole, without its fields.
    EXPECT_TRUE(changes[4].fields.empty());
    ExpectChanges(changes[6].fields, {{"/Y/1", "2", "3", "changed"}});
    EXPECT_TRUE(ContentDiff::Folders(a.Path(), a.Path()).empty());
}

}  // namespace
