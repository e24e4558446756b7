// SimulationResult: what the bot's runs record, level by level, for the balance report.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simulate {

struct Sample {
    double time;  // seconds of game time since the level started
    long long currency;
    double stationFill;                 // 0..1: electricity stored over total capacity
    std::vector<int> windmillsByLevel;  // [0] = level-1 windmills, ...
};

struct Purchase {
    double time;
    std::string kind;  // "windmill", "income", "level"
    long long price;
};

struct Stall {
    double start;
    double duration;  // seconds with nothing affordable and nothing to do
};

struct LevelRun {
    int levelNo = 0;
    int run = 0;
    std::string strategy;
    std::vector<Sample> samples;
    std::vector<Purchase> purchases;
    std::vector<Stall> stalls;
    std::optional<double> firstFullStation;
    std::optional<double> targetReached;
    std::optional<double> levelDone;  // none: the bot could not finish it in the time allowed
    int merges = 0;
    // The level's settings asset ("levels/Repeat2.json"): past the authored levels, which repeat level.
    std::string settings;
};

struct SimulationResult {
    std::string title;
    unsigned long long seed = 0;
    std::vector<LevelRun> runs;

    std::vector<int> Levels() const;
    // In the order they first appear.
    std::vector<std::string> Strategies() const;
    // Empty `strategy`: every strategy's runs.
    std::vector<const LevelRun*> RunsOf(int levelNo, const std::string& strategy = {}) const;
};

}  // namespace simulate
