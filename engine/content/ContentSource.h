// ContentSource: where authored content comes from. A folder on disk (`--content DIR`,
// `windcharge validate DIR`) or files held in memory (the content embedded into the
// executable at build time, fixtures). Paths are relative to the top, with '/'.
#pragma once
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/content/ContentIssue.h"

namespace engine {

class ContentSource {
public:
    virtual ~ContentSource() = default;
    // Every file, sorted, by its path inside the content.
    virtual const std::vector<std::string>& Files() const = 0;
    // The text of one of Files(); throws IoError when it cannot be read.
    virtual std::string Read(const std::string& path) const = 0;
    // Problems met while listing the files (links leading out of the folder...).
    virtual const std::vector<ContentIssue>& ListingIssues() const = 0;
    // For messages: "content folder 'DIR'", "embedded content".
    virtual std::string Describe() const = 0;
};

// A folder on disk. Hidden files (a name starting with '.') are skipped. A symbolic link
// is followed only when it leads to a file inside the folder; one that leads out is
// reported and never read. Linked folders are not entered.
class FolderContentSource final : public ContentSource {
public:
    // Throws IoError when `root` is not a readable folder.
    explicit FolderContentSource(const std::filesystem::path& root);

    const std::vector<std::string>& Files() const override { return _files; }
    std::string Read(const std::string& path) const override;
    const std::vector<ContentIssue>& ListingIssues() const override { return _issues; }
    std::string Describe() const override;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;  // canonical
    std::vector<std::string> _files;
    std::vector<ContentIssue> _issues;
};

// One file of content held in memory.
struct EmbeddedFile {
    const char* path;
    const unsigned char* data;
    std::size_t size;
};

// Files held in memory: the embedded content, or fixtures made in code.
class MemoryContentSource final : public ContentSource {
public:
    explicit MemoryContentSource(std::map<std::string, std::string> files,
                                 std::string description = "content in memory");
    explicit MemoryContentSource(std::span<const EmbeddedFile> files, std::string description = "embedded content");

    const std::vector<std::string>& Files() const override { return _paths; }
    std::string Read(const std::string& path) const override;
    const std::vector<ContentIssue>& ListingIssues() const override { return _issues; }
    std::string Describe() const override { return _description; }

private:
    void List();
    std::map<std::string, std::string> _files;
    std::vector<std::string> _paths;
    std::vector<ContentIssue> _issues;
    std::string _description;
};

}  // namespace engine
