/*
 * Passes each call straight to the kernel and chooses, per thread, which object receives the
 * calls.
 */
#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {
namespace {

FileSystem gReal;
thread_local FileSystem* tCurrent = nullptr;

}  // namespace

int FileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
// Nothing is retried here: short counts and EINTR reach the caller, whose loop handles them.
ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileSystem::Sync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystem::Unlink(const char* path) { return ::unlink(path); }

// Threads without a replacement share gReal, which holds no state.
FileSystem& FileSystem::Current() { return tCurrent ? *tCurrent : gReal; }

void FileSystem::Use(FileSystem* fileSystem) { tCurrent = fileSystem; }

}  // namespace engine
