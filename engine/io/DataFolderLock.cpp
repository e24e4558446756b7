#include "engine/io/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/io/DataFolder.h"
#include "engine/io/FileIO.h"

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::string path = DataFolder::PathOf(folder, FileName);
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A read-only folder still takes a lock: on the file if it is there, else on the folder
    // itself (nothing can be saved there then, by this game or another).
    if (_fd < 0 && (errno == EACCES || errno == EROFS)) _fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (_fd < 0 && (errno == ENOENT || errno == EACCES))
        _fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd < 0) throw IoError(path, std::strerror(errno));
    while (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(_fd);
        _fd = -1;
        if (error == EWOULDBLOCK) throw DataFolderBusy("another Windcharge is using " + folder.string());
        throw IoError(path, std::strerror(error));
    }
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
