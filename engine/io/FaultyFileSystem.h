// FaultyFileSystem: the real file system, but for the files in one folder, which fail as a
// troubled disk does. Tests use it for every way a save can fail, and the developer
// console's `disk` command puts one on the data folder. Everything outside the folder
// (dumps, recordings) goes through untouched.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "engine/io/FileSystem.h"

namespace engine {

enum class DiskFault {
    None,
    Full,                // every write: ENOSPC
    ShortWriteThenFull,  // a file's first write takes half, the next ENOSPC
    ReadOnly,            // creating, replacing or removing a file: EACCES
    SyncFails,           // fsync: EIO
    RenameFails,         // rename: EBUSY
};

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(const std::filesystem::path& folder, DiskFault fault = DiskFault::None);
    // Puts the real file system back if this one is in place.
    ~FaultyFileSystem() override;
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    void SetFault(DiskFault fault) { _fault = fault; }
    DiskFault Fault() const { return _fault; }
    // Calls that failed so far.
    int Failures() const { return _failures; }

    // "full", "short-write", "read-only", "sync", "rename", "ok"; false for another word.
    static bool Parse(const std::string& word, DiskFault& fault);

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Unlink(const char* path) override;

private:
    bool Covers(const char* path) const;
    int Fail(int error);

    std::string _folder;
    DiskFault _fault;
    // The folder's files open for writing, and whether each has had its first write.
    std::map<int, bool> _open;
    int _failures = 0;
};

}  // namespace engine
