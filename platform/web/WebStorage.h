// WebStorage: the data folder kept in the browser's persistent storage (Emscripten's
// IDBFS, an IndexedDB database, mounted at the folder). Mount loads what was stored
// before the game starts; every completed save marks the folder changed, and Sync writes
// the changes back, one sync at a time (a change during a sync syncs again after it).
// The saves are written to the folder as on the desktop (a temporary file, then a rename)
// and only then synced, in one IndexedDB transaction per sync: a reload, a closed tab or
// a crash mid-sync loses at most the save in flight, never an older one.
// Without IndexedDB (some private windows) the game still plays, its saves in memory
// only, with a warning in the console. Browser build only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>

namespace platform {

class WebStorage {
public:
    // Mounts the storage at `folder` (made if missing) and loads it; `ready` runs once
    // that has finished, with false when the browser offers no storage.
    static void Mount(const std::filesystem::path& folder, std::function<void(bool stored)> ready);
    // Marks the folder changed (FileIO's change listener calls it after every save).
    static void MarkChanged();
    // Starts a sync when something changed and none is running.
    static void Sync();
    // How many syncs have finished, and whether changes are still waiting for one.
    static std::uint64_t CompletedSyncs();
    static bool Pending();
};

}  // namespace platform
