/*
 * Holds one descriptor from construction to destruction: the constructor opens and empties the
 * file, and Write sends text through it and syncs it. A failure there is thrown with the path in
 * its message.
 */
#include "app/scripting/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace scripting {
namespace {

[[noreturn]] void Refuse(const std::filesystem::path& path, int error) {
    throw std::runtime_error("--record " + path.string() + ": " + std::strerror(error));
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path path) : _path(std::move(path)) {
    _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fd < 0) Refuse(_path, errno);
    struct stat st {};
    if (::fstat(_fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(_fd);
        // A constructor that throws gets no destructor call, so the descriptor is closed here by
        // hand.
        _fd = -1;
        throw std::runtime_error("--record " + _path.string() + ": not a regular file");
    }
}

RecordFile::~RecordFile() {
    if (_fd >= 0) ::close(_fd);
}

void RecordFile::Write(const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(_fd, p, left);
        // A signal arrived before any byte was written: try again. A short write just continues
        // from the first unsent byte.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Refuse(_path, errno);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(_fd) != 0) Refuse(_path, errno);
}

}  // namespace scripting
