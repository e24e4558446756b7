/*
 * Ties the page's asynchronous IndexedDB syncs to the game through one static state. Mount loads
 * the stored files into the folder and answers through WebStorageMounted; Sync writes the folder
 * back and answers through WebStorageSynced. Changes marked before the mount has succeeded stay
 * marked, and nothing is written until Sync is called after it.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace {

struct StorageState {
    std::function<void(bool)> ready;
    bool stored = false;  // mounted on IndexedDB and loaded
    bool changed = false;
    bool syncing = false;
    std::uint64_t completed = 0;
};

StorageState& State() {
    static StorageState state;
    return state;
}

}  // namespace

// The page's side: mount, load and store through Emscripten's file system. The results
// come back through the two exported functions below.
EM_JS(void, wc_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    FS.mkdirTree(path);
    try {
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        Module['_WebStorageMounted'](0);
        return;
    }
    FS.syncfs(
        true, function(error) { Module['_WebStorageMounted'](error ? 0 : 1); });
});

EM_JS(void, wc_storage_sync, (), {
    FS.syncfs(
        false, function(error) { Module['_WebStorageSynced'](error ? 0 : 1); });
});

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebStorageMounted(int ok) {
    StorageState& state = State();
    state.stored = ok != 0;
    if (!state.stored)
        engine::Log::Warning("browser storage: IndexedDB is not available; saves last only while the page is open");
    // Moves the callback out before calling it, so it runs at most once and may itself call Mount
    // with a new one.
    if (auto ready = std::exchange(state.ready, {})) ready(state.stored);
}

EMSCRIPTEN_KEEPALIVE void WebStorageSynced(int ok) {
    StorageState& state = State();
    state.syncing = false;
    // Counts failed syncs too, so a higher number alone does not prove the data was stored.
    ++state.completed;
    if (!ok) {
        state.changed = true;  // try again with the next change or frame
        engine::Log::Warning("browser storage: a sync failed; it is tried again");
    }
}

}  // extern "C"

namespace platform {

void WebStorage::Mount(const std::filesystem::path& folder, std::function<void(bool)> ready) {
    State().ready = std::move(ready);
    wc_storage_mount(folder.string().c_str());
}

void WebStorage::MarkChanged() { State().changed = true; }

void WebStorage::Sync() {
    StorageState& state = State();
    if (!state.stored || !state.changed || state.syncing) return;
    // Cleared before the sync starts, so a MarkChanged while it runs sets the flag again and a
    // later Sync writes that change too.
    state.changed = false;
    state.syncing = true;
    wc_storage_sync();
}

std::uint64_t WebStorage::CompletedSyncs() { return State().completed; }

bool WebStorage::Pending() { return State().changed || State().syncing; }

}  // namespace platform
