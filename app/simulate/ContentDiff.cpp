/*
 * Lists what differs between two folders, file by file and, for JSON, field by field. Folders
 * merges the relative paths of both sides and compares the texts of shared files; those that
 * differ go through ChangedFile, which parses them and hands them to the recursive DiffInto. A
 * file that does not parse is still reported, with a note in place of fields.
 */
#include "app/simulate/ContentDiff.h"

#include <algorithm>
#include <set>

#include "engine/io/FileIO.h"

namespace simulate {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

void DiffInto(const Json& a, const Json& b, const Json::json_pointer& at, std::vector<FieldChange>& out) {
    // Two containers of the same type are walked further. An object against an array, or a
    // container against a plain value, falls through to the last line as one change.
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key))
                out.push_back({(at / key).to_string(), value.dump(), std::nullopt});
            else
                DiffInto(value, b.at(key), at / key, out);
        }
        // Keys of both sides were handled above, so this pass adds just B's new ones. Key order
        // never counts as a difference.
        for (const auto& [key, value] : b.items())
            if (!a.contains(key)) out.push_back({(at / key).to_string(), std::nullopt, value.dump()});
        return;
    }
    if (a.is_array() && b.is_array()) {
        const std::size_t common = std::min(a.size(), b.size());
        // Elements pair by position, so an insertion shifts the rest: [1,2] to [0,1,2] gives /0
        // and /1 changed and /2 added.
        for (std::size_t i = 0; i < common; ++i) DiffInto(a[i], b[i], at / i, out);
        for (std::size_t i = common; i < a.size(); ++i)
            out.push_back({(at / i).to_string(), a[i].dump(), std::nullopt});
        for (std::size_t i = common; i < b.size(); ++i)
            out.push_back({(at / i).to_string(), std::nullopt, b[i].dump()});
        return;
    }
    if (a != b) out.push_back({at.to_string(), a.dump(), b.dump()});
}

std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder).generic_string());
    return files;
}

std::optional<Json> ParsedJson(const std::string& file, const std::string& text) {
    // The match is on the exact lower-case extension; other files are compared as text.
    if (fs::path(file).extension() != ".json") return std::nullopt;
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        // A parse failure, an empty file included, becomes "no JSON", so one malformed file does
        // not stop the whole comparison.
        return std::nullopt;
    }
}

FileChange ChangedFile(const std::string& file, const std::string& a, const std::string& b) {
    FileChange change{file, "changed", {}, {}};
    const std::optional<Json> jsonA = ParsedJson(file, a), jsonB = ParsedJson(file, b);
    if (!jsonA || !jsonB) {
        change.note =
            fs::path(file).extension() == ".json" ? "not JSON on both sides: the text differs" : "the text differs";
        return change;
    }
    change.fields = ContentDiff::Diff(*jsonA, *jsonB);
    // Reached when the texts differ in spacing, key order or number form, such as 1 against 1.0.
    if (change.fields.empty()) change.note = "the same values: only the layout of the text differs";
    return change;
}

}  // namespace

std::vector<FieldChange> ContentDiff::Diff(const Json& a, const Json& b) {
    std::vector<FieldChange> out;
    DiffInto(a, b, Json::json_pointer(), out);
    return out;
}

std::vector<FileChange> ContentDiff::Folders(const fs::path& a, const fs::path& b) {
    const std::set<std::string> inA = FilesUnder(a), inB = FilesUnder(b);
    std::set<std::string> all = inA;
    all.insert(inB.begin(), inB.end());
    std::vector<FileChange> changes;
    for (const std::string& file : all) {
        if (!inB.count(file)) {
            changes.push_back({file, "removed", {}, {}});
        } else if (!inA.count(file)) {
            changes.push_back({file, "added", {}, {}});
        } else {
            const std::string textA = engine::FileIO::ReadText((a / file).string());
            const std::string textB = engine::FileIO::ReadText((b / file).string());
            // Equal texts are skipped before any parsing.
            if (textA != textB) changes.push_back(ChangedFile(file, textA, textB));
        }
    }
    return changes;
}

}  // namespace simulate
