/*
 * Keeps at most one standing failure per path, the newest at the back, plus a list of set-aside
 * copies. Write runs a save and passes the outcome to Failed or Written. Changes to either list
 * raise the version that a notice compares.
 */
#include "engine/io/SaveStatus.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

namespace engine {

void SaveStatus::Failed(const std::string& path, const std::string& reason) {
    auto it = std::find_if(_failures.begin(), _failures.end(), [&](const Failure& f) { return f.path == path; });
    if (it != _failures.end() && it->reason == reason) return;
    // Erasing before appending moves a path with a new reason to the back, where FailureReason
    // looks for the latest.
    if (it != _failures.end()) _failures.erase(it);
    _failures.push_back({path, reason});
    ++_version;
    Log::Warning("Progress could not be saved: " + path + ": " + reason + "; trying again at the next save");
}

bool SaveStatus::Write(SaveStatus* status, const std::string& path, const std::function<void()>& write) {
    try {
        write();
    } catch (const IoError& e) {
        // Only IoError is handled here; other exceptions pass through and leave the status
        // unchanged.
        if (!status) throw;
        status->Failed(path, e.Reason());
        return false;
    }
    if (status) status->Written(path);
    return true;
}

void SaveStatus::Written(const std::string& path) {
    auto it = std::find_if(_failures.begin(), _failures.end(), [&](const Failure& f) { return f.path == path; });
    if (it == _failures.end()) return;
    _failures.erase(it);
    ++_version;
}

std::string SaveStatus::FailureReason() const {
    if (_failures.empty()) return {};
    // Lowercases the first letter only before a lowercase one, so "No space" becomes "no space"
    // but "I/O error" keeps its capital.
    std::string reason = _failures.back().reason;
    // The system's "No space left on device" reads mid-sentence.
    if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
        std::islower(static_cast<unsigned char>(reason[1])))
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

void SaveStatus::SetAside(const std::string&, const std::string& copy) {
    _setAside.push_back(std::filesystem::path(copy).filename().string());
    ++_version;
}

}  // namespace engine
