// ContentDiff: what changed from one content folder to another, for a balance comparison:
// the files added, removed or changed, and in each changed JSON file every field that
// differs, by JSON pointer, with its value in A and in B. Objects are compared key by key
// and arrays index by index, so a subtree that only one side has is one change, not one per
// leaf; 1 and 1.0 are the same number.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace simulate {

struct FieldChange {
    std::string pointer;           // "" for the whole document
    std::optional<std::string> a;  // compact JSON; none: A lacks the field (added)
    std::optional<std::string> b;  // none: B lacks the field (removed)

    const char* Kind() const { return !a ? "added" : !b ? "removed" : "changed"; }
};

struct FileChange {
    std::string file;                 // relative to the folders, with '/'
    std::string kind;                 // "added", "removed", "changed"
    std::vector<FieldChange> fields;  // a changed file that both sides read as JSON
    std::string note;                 // a changed file with no fields to list: why
};

class ContentDiff {
public:
    // The fields from `a` to `b`, in A's order with B's new keys after.
    static std::vector<FieldChange> Diff(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
    // Every file that differs between the folders, in path order; throws engine::IoError
    // naming a file that cannot be read.
    static std::vector<FileChange> Folders(const std::filesystem::path& a, const std::filesystem::path& b);
};

}  // namespace simulate
