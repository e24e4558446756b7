/*
 * Lists content once, in the constructor, and afterwards reads only what was listed. Both sources
 * fill a sorted list of relative paths and set refused entries aside as issues instead of throwing
 * for them. The folder source keeps names alone and goes back to the disk at each Read, so it
 * checks again there; the memory source holds the bytes and answers from its map.
 */
#include "engine/content/ContentSource.h"

#include <algorithm>
#include <system_error>

#include "engine/content/ContentPath.h"
#include "engine/io/FileIO.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Compares whole path components, so /data/content2 is not inside /data/content although its text
// begins the same. Both paths must already be resolved, or '..' and links would mislead it.
bool Inside(const fs::path& root, const fs::path& canonical) {
    auto [r, c] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
    return r == root.end();
}

bool Hidden(const fs::path& relative) {
    for (const fs::path& name : relative)
        if (name.string().starts_with('.')) return true;
    return false;
}

}  // namespace

// --- folder ------------------------------------------------------------------

FolderContentSource::FolderContentSource(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw IoError(root.string(), "no content folder there");
    _root = fs::canonical(root, ec);
    if (ec) throw IoError(root.string(), ec.message());

    fs::recursive_directory_iterator it(_root, fs::directory_options::none, ec), end;
    if (ec) throw IoError(root.string(), ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw IoError(root.string(), ec.message());
        fs::path relative = it->path().lexically_relative(_root);
        std::string name = relative.generic_string();
        if (Hidden(relative)) {
            // Hidden() would reject what lies below this folder as well; not entering it spares
            // the walk.
            if (it->is_directory(ec) && !it->is_symlink(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink(ec)) {
            fs::path target = fs::weakly_canonical(it->path(), ec);
            if (ec || !Inside(_root, target)) {
                _issues.push_back({name, "", "symbolic link leads out of the content folder; refused"});
                continue;
            }
            if (!fs::is_regular_file(target, ec)) continue;  // linked folders are not entered
        } else if (!it->is_regular_file(ec)) {
            continue;
        }
        _files.push_back(std::move(name));
    }
    // Read and ContentLoader::Resolve use binary_search on this list, which needs it sorted.
    std::sort(_files.begin(), _files.end());
}

std::string FolderContentSource::Read(const std::string& path) const {
    std::string problem;
    auto normal = NormalizeContentPath(path, &problem);
    // Only the listed spelling is accepted: "a/./b.json" is refused even where "a/b.json" is
    // listed.
    if (!normal || *normal != path || !std::binary_search(_files.begin(), _files.end(), path))
        throw IoError(path, "not a file of the content folder");
    // Checked again at reading time: the folder may have changed since it was listed.
    std::error_code ec;
    fs::path target = fs::canonical(_root / path, ec);
    if (ec) throw IoError(path, ec.message());
    if (!Inside(_root, target)) throw IoError(path, "leads out of the content folder; refused");
    return FileIO::ReadText(target.string());
}

std::string FolderContentSource::Describe() const { return "content folder '" + _root.string() + "'"; }

// --- memory ------------------------------------------------------------------

MemoryContentSource::MemoryContentSource(std::map<std::string, std::string> files, std::string description)
    : _files(std::move(files)), _description(std::move(description)) {
    List();
}

MemoryContentSource::MemoryContentSource(std::span<const EmbeddedFile> files, std::string description)
    : _description(std::move(description)) {
    // Entries with a null path are skipped. The size is passed along, so zero bytes inside the
    // data are kept, and of two entries with one path the first wins.
    for (const EmbeddedFile& f : files)
        if (f.path) _files.emplace(f.path, std::string(reinterpret_cast<const char*>(f.data), f.size));
    List();
}

// Runs at the end of both constructors. Refused files are erased, so Read cannot find them, and
// the map's order leaves _paths sorted.
void MemoryContentSource::List() {
    for (auto it = _files.begin(); it != _files.end();) {
        std::string problem;
        auto normal = NormalizeContentPath(it->first, &problem);
        if (!normal || *normal != it->first) {
            _issues.push_back({it->first, "", normal ? "path is not in normal form ('" + *normal + "')" : problem});
            it = _files.erase(it);
            continue;
        }
        _paths.push_back(it->first);
        ++it;
    }
}

std::string MemoryContentSource::Read(const std::string& path) const {
    auto it = _files.find(path);
    if (it == _files.end()) throw IoError(path, "not a file of the " + _description);
    return it->second;
}

}  // namespace engine
