#include "app/ContentWatcher.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/io/FileIO.h"

#ifdef __linux__
#include <sys/inotify.h>  // the kernel's file-change events
#include <unistd.h>
#endif

namespace app {

#ifdef __linux__

namespace {

// Writes, creations, removals and renames, of files and of folders; not reads or opens.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB;

}  // namespace

ContentWatcher::ContentWatcher(std::filesystem::path folder) : _folder(std::move(folder)) {
    _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_fd < 0) throw engine::IoError(_folder.string(), std::string("cannot watch: ") + std::strerror(errno));
    WatchTree(_folder);
}

ContentWatcher::~ContentWatcher() {
    if (_fd >= 0) ::close(_fd);
}

void ContentWatcher::WatchTree(const std::filesystem::path& folder) {
    Watch(folder);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error)) Watch(it->path());
}

void ContentWatcher::Watch(const std::filesystem::path& folder) {
    const int wd = inotify_add_watch(_fd, folder.c_str(), kEvents | IN_ONLYDIR | IN_DONT_FOLLOW);
    // The top must be watched; a folder under it that went away before we got to it is
    // simply gone.
    if (wd < 0 && folder == _folder)
        throw engine::IoError(_folder.string(), std::string("cannot watch: ") + std::strerror(errno));
    if (wd >= 0) _watched[wd] = folder;
}

bool ContentWatcher::Drain() {
    alignas(inotify_event) char buffer[8192];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(_fd, buffer, sizeof buffer);
        if (got <= 0) return any;  // EAGAIN: nothing more queued
        any = true;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // A folder made (or moved in) under the content is watched from now on.
            const bool newFolder = (event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO));
            auto parent = _watched.find(event->wd);
            if (newFolder && parent != _watched.end() && event->len > 0) WatchTree(parent->second / event->name);
            if (event->mask & IN_IGNORED) _watched.erase(event->wd);
        }
    }
}

#else

ContentWatcher::ContentWatcher(std::filesystem::path folder) : _folder(std::move(folder)) {
    throw engine::IoError(_folder.string(), "cannot watch: live reload needs Linux's inotify");
}
ContentWatcher::~ContentWatcher() = default;
void ContentWatcher::WatchTree(const std::filesystem::path&) {}
void ContentWatcher::Watch(const std::filesystem::path&) {}
bool ContentWatcher::Drain() { return false; }

#endif

bool ContentWatcher::Poll(double now) {
    if (Drain()) _lastEvent = now;
    if (!_lastEvent || now - *_lastEvent < kQuiet) return false;
    _lastEvent.reset();
    return true;
}

}  // namespace app
