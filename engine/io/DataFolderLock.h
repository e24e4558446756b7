// DataFolderLock: one game at a time on a data folder. Two games on one folder would each
// write their own half of the saves (one's progression beside the other's level), so a
// game holds an advisory lock on DIR/windcharge.lock for as long as it runs, and a second
// one refuses to start. The kernel drops the lock with its process, however that ends, so
// the lock file a killed game leaves behind never blocks the next.
#pragma once
#include <filesystem>
#include <stdexcept>

namespace engine {

// Another process holds the folder.
class DataFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
public:
    static constexpr const char* FileName = "windcharge.lock";

    // Takes the lock or throws DataFolderBusy ("another Windcharge is using DIR"); IoError
    // when the lock file cannot be opened. The folder must exist.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int _fd = -1;
};

}  // namespace engine
