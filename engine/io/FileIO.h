// Whole-file UTF-8 text reading and crash-safe writing.
//
// WriteTextAtomic writes a temporary file beside the target, flushes it to disk,
// renames it over the target and flushes the folder: after a crash at any moment
// the target holds the old text or the new text, never a mix. New files are 0600.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

// A file-system failure; the message names the path and the system's reason.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), _path(path), _reason(reason) {}
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _path;
    std::string _reason;
};

enum class WriteStep { Open, Write, Flush, Rename };

// Whether reading goes through a symbolic link in the last part of the path.
enum class Links { Follow, Refuse };

struct FileIO {
    static bool Exists(const std::string& path);
    // The path itself is a symbolic link (whether or not it leads anywhere).
    static bool IsLink(const std::string& path);
    // With Links::Refuse a link is an IoError ("a symbolic link; not followed"), never read through.
    static std::string ReadText(const std::string& path, Links links = Links::Follow);
    static void WriteTextAtomic(const std::string& path, const std::string& text, bool flush = true);
    // Moves a file aside (same folder); returns false when there was nothing to move.
    static bool MoveAside(const std::string& path, const std::string& newPath);

    // Called after every completed write and every move, with the target path: the browser
    // build syncs its persistent storage from here. Process-wide, set once at start (it is
    // read from any thread that writes); empty by default.
    static void SetChangeListener(std::function<void(const std::string& path)> listener);

    // Test hook: called before each step of a write; throw from it to simulate a
    // crash or a failing disk at that step. Per thread; empty by default.
    static void SetFaultHook(std::function<void(WriteStep, const std::string& path)> hook);
};

}  // namespace engine
