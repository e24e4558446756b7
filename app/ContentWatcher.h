// ContentWatcher: tells when a content folder changed, for live reload (`--watch`). It
// watches the folder and every folder under it with inotify (Linux), and settles editors'
// save bursts: a change is reported once the folder has been quiet for kQuiet seconds, so a
// file removed and written again, or written to a temporary file and renamed over the old
// one, is one change. The caller passes the time in, so tests step it by hand.
#pragma once
#include <filesystem>
#include <map>
#include <optional>

namespace app {

class ContentWatcher {
public:
    // Quiet time after the last event before a burst counts as one change.
    static constexpr double kQuiet = 0.2;

    // Throws engine::IoError naming the folder when it cannot be watched.
    explicit ContentWatcher(std::filesystem::path folder);
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    // Reads what happened since the last call, never waiting. True once, when a burst of
    // changes has been followed by kQuiet seconds without one.
    bool Poll(double now);
    // True while changes wait for their quiet time.
    bool Pending() const { return _lastEvent.has_value(); }

private:
    void WatchTree(const std::filesystem::path& folder);
    void Watch(const std::filesystem::path& folder);
    // Reads every queued event; true when there was any.
    bool Drain();

    std::filesystem::path _folder;
    int _fd = -1;
    std::map<int, std::filesystem::path> _watched;  // by watch descriptor
    std::optional<double> _lastEvent;
};

}  // namespace app
