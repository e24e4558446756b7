// Soak: hours of game time played by the bot on one world, across level changes, watching
// memory and the log. It pauses and resumes the game after every level (the game saves),
// reads the memory once the first level is done and again at the end, and keeps every
// warning and error the log receives. Info messages (haptic cues and the like) are only
// counted: keeping them would itself grow memory.
//
// The caller says how memory is read: a program that counts its heap (bench/soak) passes
// a reading of its live bytes; the resident set size comes from /proc/self/statm.
//
// Depends on: Bot (PlayLevel), PlayWorld, ScratchFolder, engine (World, Log, ManualWallClock).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
}

namespace simulate {

struct SoakOptions {
    double gameHours = 24;
    std::uint64_t seed = 1;
    std::string strategy = "cheapest";
    double dt = 1.0 / 60;
    // A level the bot has not finished after this much game time is played on in a new stretch.
    double secondsPerStretch = 600;
    // Live heap bytes; empty: not read (0).
    std::function<long long()> liveBytes;
};

struct MemoryReading {
    long long liveBytes = 0;
    long long residentBytes = 0;
};

struct SoakResult {
    double gameSeconds = 0;
    long long frames = 0;
    int firstLevelNo = 0;
    int lastLevelNo = 0;
    int levelsDone = 0;
    MemoryReading afterFirstLevel;
    MemoryReading atEnd;
    std::vector<std::string> warnings;  // warnings and errors, "warning: TEXT" / "error: TEXT"
    long long infoMessages = 0;
    double wallSeconds = 0;
};

// The resident set size of this process, from /proc/self/statm.
long long ResidentBytes();

SoakResult Soak(const engine::AssetDatabase& content, const SoakOptions& options);

}  // namespace simulate
