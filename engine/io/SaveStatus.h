// SaveStatus: how the world's own files fared on the disk, told to the player: a file that
// could not be written (until it is written again) and the copies of damaged files set
// aside this run. The save managers and the preferences report here; the game's notice
// (SaveNoticeUI) shows it, and the front end names a failure left standing at quit.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

class SaveStatus {
public:
    SaveStatus() = default;
    explicit SaveStatus(World&) {}

    // A write of `path` failed for `reason` (the system's words): the file keeps what it
    // held, the game keeps the change in memory and writes it at the next save point.
    // Logs a warning once per file and reason.
    void Failed(const std::string& path, const std::string& reason);
    // Runs `write`, the writing of `path`, and tells `status` how it went: true when it
    // landed. Without a status an IoError it throws goes on to the caller.
    static bool Write(SaveStatus* status, const std::string& path, const std::function<void()>& write);
    void Written(const std::string& path);
    bool HasFailure() const { return !_failures.empty(); }
    // The reason of the latest failure still standing, as the player reads it ("no space
    // left on device"); empty when every file is written.
    std::string FailureReason() const;
    // Bumped by every change of the failures, for a notice that redraws only then.
    int Version() const { return _version; }

    // A damaged `path` was moved to `copy` and the game went on from the defaults.
    void SetAside(const std::string& path, const std::string& copy);
    // The file names of the copies, in the order they were made.
    const std::vector<std::string>& SetAsideCopies() const { return _setAside; }

private:
    struct Failure {
        std::string path;
        std::string reason;
    };
    std::vector<Failure> _failures;
    std::vector<std::string> _setAside;
    int _version = 0;
};

}  // namespace engine
