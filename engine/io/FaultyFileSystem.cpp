/*
 * Fails calls on paths under one folder with a chosen errno and passes the others to the base
 * class. Write and Sync see only a descriptor, so Open records the covered files opened for
 * writing and Close forgets them. Rename and Unlink test the path itself.
 */
#include "engine/io/FaultyFileSystem.h"

#include <fcntl.h>

#include <cerrno>

namespace engine {

FaultyFileSystem::FaultyFileSystem(const std::filesystem::path& folder, DiskFault fault)
    : _folder(std::filesystem::absolute(folder).lexically_normal().string()), _fault(fault) {
    // The closing slash keeps "/data/save" from also covering "/data/save2/x".
    if (!_folder.empty() && _folder.back() != '/') _folder += '/';
}

FaultyFileSystem::~FaultyFileSystem() {
    if (&FileSystem::Current() == this) FileSystem::Use(nullptr);
}

bool FaultyFileSystem::Parse(const std::string& word, DiskFault& fault) {
    static const std::map<std::string, DiskFault> words = {
        {"ok", DiskFault::None},
        {"full", DiskFault::Full},
        {"short-write", DiskFault::ShortWriteThenFull},
        {"read-only", DiskFault::ReadOnly},
        {"sync", DiskFault::SyncFails},
        {"rename", DiskFault::RenameFails},
    };
    auto it = words.find(word);
    if (it == words.end()) return false;
    fault = it->second;
    return true;
}

bool FaultyFileSystem::Covers(const char* path) const {
    // The path is normalised as text, so "save/../x" counts as outside; symbolic links are not
    // resolved.
    const std::string full = std::filesystem::absolute(path).lexically_normal().string();
    return full.rfind(_folder, 0) == 0;
}

int FaultyFileSystem::Fail(int error) {
    ++_failures;
    errno = error;
    return -1;
}

int FaultyFileSystem::Open(const char* path, int flags, mode_t mode) {
    const bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
    if (writing && _fault == DiskFault::ReadOnly && Covers(path)) return Fail(EACCES);
    const int fd = FileSystem::Open(path, flags, mode);
    // Recorded under every fault, so a later SetFault also acts on files already open.
    if (fd >= 0 && writing && Covers(path)) _open[fd] = false;
    return fd;
}

ssize_t FaultyFileSystem::Write(int fd, const void* data, std::size_t size) {
    auto it = _open.find(fd);
    if (it == _open.end()) return FileSystem::Write(fd, data, size);
    const bool first = !it->second;
    // Marked before the fault is looked at: a write that succeeded under None already uses up the
    // first write.
    it->second = true;
    switch (_fault) {
        case DiskFault::Full:
            return Fail(ENOSPC);
        case DiskFault::ShortWriteThenFull:
            // One byte cannot be halved, and a result of 0 would keep a retrying caller looping.
            // Of 10 bytes, 5 are written and the retry for the other 5 gets ENOSPC.
            if (!first || size < 2) return Fail(ENOSPC);
            return FileSystem::Write(fd, data, size / 2);
        default:
            return FileSystem::Write(fd, data, size);
    }
}

int FaultyFileSystem::Sync(int fd) {
    if (_fault == DiskFault::SyncFails && _open.contains(fd)) return Fail(EIO);
    return FileSystem::Sync(fd);
}

int FaultyFileSystem::Close(int fd) {
    // The kernel reuses descriptor numbers; a stale entry would put the fault on an unrelated
    // file.
    _open.erase(fd);
    return FileSystem::Close(fd);
}

int FaultyFileSystem::Rename(const char* from, const char* to) {
    if (Covers(from) || Covers(to)) {
        if (_fault == DiskFault::ReadOnly) return Fail(EACCES);
        if (_fault == DiskFault::RenameFails) return Fail(EBUSY);
    }
    return FileSystem::Rename(from, to);
}

int FaultyFileSystem::Unlink(const char* path) {
    // A missing file goes on to the real call and its ENOENT, which WriteTextAtomic accepts. A
    // dangling link counts as present, since symlink_status does not follow it.
    if (_fault == DiskFault::ReadOnly && Covers(path) && std::filesystem::exists(std::filesystem::symlink_status(path)))
        return Fail(EACCES);
    return FileSystem::Unlink(path);
}

}  // namespace engine
