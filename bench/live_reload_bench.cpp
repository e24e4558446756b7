// What a designer waits for after the quiet time: one save of the shipped content checked and
// applied, in place (a station capacity) and by restarting the level (a board). Depends on:
// app/LiveReload, the embedded content (written out to a temporary folder).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/LiveReload.h"
#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/EmbeddedContent.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// Each benchmark loop rewrites one content file on disk and applies the change to a running world,
// so the time covers the file edit, the reload and one tick. Session owns the temporary content
// folder, the world and the reloader bound to it, set up in that order. Toggle comes before each
// Apply, because the loops expect the outcome of a changed file.
class Session {
public:
    Session() : _root(fs::temp_directory_path() / ("wc-live-reload-bench-" + std::to_string(::getpid()))) {
        // The process id keeps concurrent runs apart, but two Sessions alive in one process would
        // share this folder.
        fs::remove_all(_root);
        for (const engine::EmbeddedFile& file : engine::EmbeddedContentFiles()) {
            const fs::path path = _root / "content" / file.path;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data), static_cast<std::streamsize>(file.size));
        }
        fs::create_directories(_root / "data");
        auto content = app::LoadPlayContent(_root / "content");
        _world = app::MakePlayWorld(*content, {.seed = 1, .dataFolder = _root / "data", .wallClock = &_clock});
        _reload.emplace(_root / "content", *_world, std::move(content), _out, _out);
        // Gives the level at most 600 steps of 1/60 s, ten simulated seconds, to become ready
        // before timing starts.
        for (int i = 0; i < 600 && !app::LevelReady(*_world); ++i) _world->Tick(1.0 / 60);
    }
    ~Session() {
        // The reloader was given a reference to the world, so it goes first.
        _reload.reset();
        _world->Quit();
        _world.reset();
        fs::remove_all(_root);
    }
    // Writes `file` with `from` and `to` swapped on alternate calls, so each one is a change.
    void Toggle(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(_root / "content" / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const bool there = s.find(from) != std::string::npos;
        const std::string& a = there ? from : to;
        // Only the first match changes: a lone 8 becomes 9, and the next call, finding no 8, puts
        // it back. If neither text is present, find gives npos and replace throws
        // std::out_of_range.
        s.replace(s.find(a), a.size(), there ? to : from);
        std::ofstream(_root / "content" / file) << s;
    }
    app::LiveReload::Outcome Apply() {
        auto outcome = _reload->Apply();
        _world->Tick(1.0 / 60);
        // Emptied each time so that output does not pile up across iterations.
        _out.str("");
        return outcome;
    }

private:
    fs::path _root;
    engine::ManualWallClock _clock;
    engine::LogCapture _quiet;
    std::ostringstream _out;
    std::unique_ptr<engine::World> _world;
    std::optional<app::LiveReload> _reload;
};

void BM_ReloadACapacityInPlace(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        session.Toggle("settings/Level1Chargers.json", "  8,", "  9,");
        if (session.Apply() != app::LiveReload::Outcome::InPlace) state.SkipWithError("not reloaded in place");
    }
}
BENCHMARK(BM_ReloadACapacityInPlace)->Unit(benchmark::kMillisecond);

void BM_RestartTheLevelForABoardChange(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        session.Toggle("templates/LevelSmall.json", "-0.5", "-0.6");
        // Any other outcome would mean a different path was timed, so the run is reported as an
        // error.
        if (session.Apply() != app::LiveReload::Outcome::Restarted) state.SkipWithError("not restarted");
    }
}
BENCHMARK(BM_RestartTheLevelForABoardChange)->Unit(benchmark::kMillisecond);

}  // namespace
