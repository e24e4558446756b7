// docs/content.md shows each kind of file of the default content by an excerpt of a shipped
// file: every excerpt must still be true to that file, and every folder of the content must
// have one.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentSource.h"
#include "engine/content/EmbeddedContent.h"

namespace {

using nlohmann::json;

struct Excerpt {
    std::string file;  // inside the content folder
    int line;          // of the docs, where its block starts
    std::string text;
};

// The json blocks of the default content's section, each after the line naming its file.
std::vector<Excerpt> Excerpts() {
    std::ifstream in(std::string(WC_DOCS_DIR) + "/content.md");
    if (!in) throw std::runtime_error("cannot read docs/content.md");
    std::vector<Excerpt> excerpts;
    std::string line, file;
    bool inSection = false, inBlock = false;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## The default content, file by file";
        if (!inSection) continue;
        if (inBlock) {
            if (line == "```")
                inBlock = false;
            else
                excerpts.back().text += line + "\n";
        } else if (line.rfind("`content/", 0) == 0) {
            file = line.substr(9, line.find('`', 1) - 9);
        } else if (line == "```json") {
            if (file.empty())
                throw std::runtime_error("docs/content.md:" + std::to_string(number) + ": a json block names no file");
            excerpts.push_back({file, number, ""});
            inBlock = true;
            file.clear();
        }
    }
    return excerpts;
}

// Every key of an excerpt's object is in the file's, every item of its list in the file's in
// the same order; a list of numbers (a vector, a colour) is the whole list.
bool Within(const json& excerpt, const json& actual, std::string& where) {
    if (excerpt.is_object()) {
        if (!actual.is_object()) return false;
        for (const auto& [key, value] : excerpt.items()) {
            if (!actual.contains(key) || !Within(value, actual.at(key), where)) {
                where = fmt::format("/{}{}", key, where);
                return false;
            }
        }
        return true;
    }
    if (excerpt.is_array()) {
        if (!actual.is_array()) return false;
        const bool numbers = std::all_of(excerpt.begin(), excerpt.end(), [](const json& v) { return v.is_number(); });
        if (numbers && !excerpt.empty()) return excerpt == actual;
        std::size_t next = 0;
        for (std::size_t i = 0; i < excerpt.size(); ++i) {
            std::string ignored;
            while (next < actual.size() && !Within(excerpt[i], actual[next], ignored)) ++next;
            if (next == actual.size()) {
                where = fmt::format("/{}{}", i, where);
                return false;
            }
            ++next;
        }
        return true;
    }
    return excerpt == actual;
}

std::map<std::string, std::string> ContentFiles() {
    std::map<std::string, std::string> files;
    for (const engine::EmbeddedFile& file : engine::EmbeddedContentFiles())
        files[file.path] = std::string(reinterpret_cast<const char*>(file.data), file.size);
    return files;
}

TEST(DocumentedContent, EveryExcerptIsTrueToTheShippedFile) {
    const auto files = ContentFiles();
    const std::vector<Excerpt> excerpts = Excerpts();
    ASSERT_FALSE(excerpts.empty());
    for (const Excerpt& e : excerpts) {
        SCOPED_TRACE("docs/content.md:" + std::to_string(e.line) + " (" + e.file + ")");
        ASSERT_TRUE(files.count(e.file)) << "no such file in the content";
        json excerpt;
        ASSERT_NO_THROW(excerpt = json::parse(e.text)) << e.text;
        std::string where;
        EXPECT_TRUE(Within(excerpt, json::parse(files.at(e.file)), where)) << "differs from the file at " << where;
    }
}

TEST(DocumentedContent, EveryFolderOfTheContentHasAnExample) {
    std::set<std::string> shown;
    for (const Excerpt& e : Excerpts()) shown.insert(e.file.substr(0, e.file.rfind('/') + 1));
    for (const auto& [path, text] : ContentFiles()) {
        if (path.size() < 5 || path.substr(path.size() - 5) != ".json") continue;
        EXPECT_TRUE(shown.count(path.substr(0, path.rfind('/') + 1)))
            << path << ": its folder has no example in docs/content.md";
    }
}

TEST(DocumentedContent, TheWithinRuleTakesKeysAndItemsInOrderAndListsOfNumbersWhole) {
    const json file = json::parse(R"({"a": 1, "b": [{"x": 1}, {"x": 2}, {"x": 3}], "c": [1, 2, 3], "d": ["p", "q"]})");
    std::string where;
    EXPECT_TRUE(Within(json::parse(R"({"b": [{"x": 1}, {"x": 3}]})"), file, where));
    EXPECT_FALSE(Within(json::parse(R"({"b": [{"x": 3}, {"x": 1}]})"), file, where)) << "out of order";
    EXPECT_FALSE(Within(json::parse(R"({"c": [1, 3]})"), file, where)) << "a part of a vector";
    EXPECT_TRUE(Within(json::parse(R"({"d": ["q"]})"), file, where));
    EXPECT_FALSE(Within(json::parse(R"({"d": ["r"]})"), file, where));
    where.clear();
    EXPECT_FALSE(Within(json::parse(R"({"a": 2})"), file, where));
    EXPECT_EQ(where, "/a");
}

}  // namespace
