// FileSystem: the system calls under the game's own files (FileIO: the saves, the
// preferences, set-aside copies). The real one calls the kernel; a FaultyFileSystem put in
// place plays a full disk, a read-only folder or a failing device, so the game's answer to
// each can be seen without one. Every call answers as the system call does: -1 with errno set.
#pragma once
#include <cstddef>
#include <sys/types.h>

namespace engine {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    // The one this thread's file operations go through: the real one unless Use put
    // another in place. Per thread, as each simulated world runs on a thread of its own.
    static FileSystem& Current();
    // Borrowed until it is replaced; null puts the real one back.
    static void Use(FileSystem* fileSystem);
};

}  // namespace engine
