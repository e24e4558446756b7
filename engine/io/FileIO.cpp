/*
 * Reads files with direct system calls but writes, renames and removes through
 * FileSystem::Current(), so a replacement file system does not affect reading. WriteTextAtomic
 * does all its writing in a .tmp file, and the target changes only at the rename. Failed system
 * calls become IoErrors built from errno, and a completed write or move ends by telling the change
 * listener.
 */
#include "engine/io/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/io/FileSystem.h"

namespace engine {
namespace {

thread_local std::function<void(WriteStep, const std::string&)> tFaultHook;

std::function<void(const std::string&)> gChangeListener;

void Step(WriteStep step, const std::string& path) {
    if (tFaultHook) tFaultHook(step, path);
}

void Changed(const std::string& path) {
    if (gChangeListener) gChangeListener(path);
}

// Has to run before any call that may overwrite errno, such as a clean-up Unlink.
std::string Reason() { return std::strerror(errno); }

// Closes through the current file system, so that a FaultyFileSystem drops its record of the
// descriptor too.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) FileSystem::Current().Close(fd);
    }
};

}  // namespace

void FileIO::SetFaultHook(std::function<void(WriteStep, const std::string&)> hook) { tFaultHook = std::move(hook); }

void FileIO::SetChangeListener(std::function<void(const std::string&)> listener) {
    gChangeListener = std::move(listener);
}

bool FileIO::Exists(const std::string& path) {
    struct stat st {};
    // stat follows links: a link to a regular file exists, while a dangling link or a folder does
    // not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileIO::IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string FileIO::ReadText(const std::string& path, Links links) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (f.fd < 0 && links == Links::Refuse && errno == ELOOP) throw IoError(path, "a symbolic link; not followed");
    if (f.fd < 0) throw IoError(path, Reason());
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError(path, Reason());
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

void FileIO::WriteTextAtomic(const std::string& path, const std::string& text, bool flush) {
    std::filesystem::path target(path);
    std::string temp = path + ".tmp";
    FileSystem& fs = FileSystem::Current();
    Step(WriteStep::Open, path);
    {
        Fd f;
        // A temporary file left by an earlier crash is replaced, never reused: reopening it
        // would keep its permission bits, or write through it if it had become a link.
        if (fs.Unlink(temp.c_str()) != 0 && errno != ENOENT) throw IoError(path, Reason());
        // O_EXCL makes the open fail if the name has reappeared since the Unlink.
        f.fd = fs.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (f.fd < 0) throw IoError(path, Reason());
        try {
            Step(WriteStep::Write, path);
            const char* p = text.data();
            std::size_t left = text.size();
            while (left > 0) {
                ssize_t n = fs.Write(f.fd, p, left);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    throw IoError(path, Reason());
                }
                // A write may take only part: after 5 of 10 bytes, the loop goes on with the
                // remaining 5. Empty text skips the loop and leaves an empty file.
                p += n;
                left -= static_cast<std::size_t>(n);
            }
            Step(WriteStep::Flush, path);
            // The data must be on disk before the rename, or a crash could leave the target's name
            // on incomplete contents.
            if (flush && fs.Sync(f.fd) != 0) throw IoError(path, Reason());
        } catch (...) {
            // The exception already carries its reason, so Unlink may change errno here; the
            // descriptor closes as the block unwinds.
            fs.Unlink(temp.c_str());
            throw;
        }
    }
    try {
        Step(WriteStep::Rename, path);
    } catch (...) {
        fs.Unlink(temp.c_str());
        throw;
    }
    if (fs.Rename(temp.c_str(), path.c_str()) != 0) {
        // Copied first, because Unlink can overwrite errno.
        std::string reason = Reason();
        fs.Unlink(temp.c_str());
        throw IoError(path, reason);
    }
    if (flush) {
        // The rename itself must reach the disk too.
        std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
        Fd dir;
        dir.fd = fs.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        // Failures here are not reported, as the new text is already in place under the target's
        // name.
        if (dir.fd >= 0) fs.Sync(dir.fd);
    }
    Changed(path);
}

bool FileIO::MoveAside(const std::string& path, const std::string& newPath) {
    // A link is moved as the link, wherever it leads.
    if (!Exists(path) && !IsLink(path)) return false;
    // Rename replaces a file already at newPath.
    if (FileSystem::Current().Rename(path.c_str(), newPath.c_str()) != 0) throw IoError(path, Reason());
    Changed(newPath);
    return true;
}

}  // namespace engine
