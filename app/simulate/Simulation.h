// Simulation: many bot runs at once, one world per thread. Every (strategy, run, level)
// is its own job: PlayLevels on that one level, started as a player arrives there (see
// Bot.h), so a level the bot cannot finish leaves the later levels' numbers intact. The
// jobs are shared out to `threads` worker threads; the results come back in plan order
// whatever the threads' timing, so a plan and its seed give the same result every time.
// Depends on: Bot (PlayLevels), SimulationResult.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/simulate/Bot.h"
#include "app/simulate/SimulationResult.h"

namespace engine {
class AssetDatabase;
}

namespace simulate {

struct SimulationPlan {
    int firstLevel = 1, lastLevel = 1;
    int runs = 1;
    std::uint64_t seed = 1;
    std::vector<std::string> strategies = BotStrategy::Names();
    double dt = 1.0 / 60;
    double maxSecondsPerLevel = 3600;
    double sampleInterval = 2;
    // 0: one per core.
    unsigned threads = 0;

    int JobCount() const { return static_cast<int>(strategies.size()) * runs * (lastLevel - firstLevel + 1); }
};

// One finished job, for progress lines.
struct JobDone {
    int done = 0, total = 0;
    const LevelRun* run = nullptr;
};

class Simulation {
public:
    // The world seed of one run of one level: the same for every strategy, so strategies
    // meet the same cars and prices and compare run by run.
    static std::uint64_t RunSeed(std::uint64_t seed, int run, int levelNo);

    // Plays the plan. `onJobDone` is called on the worker threads, one call at a time.
    // `onRunInOrder` gets every level run in plan order as soon as it and those before it
    // are done, one call at a time, before the result keeps it (it may thin the samples).
    // A job that throws stops the others; the first failure is rethrown here.
    static SimulationResult Run(const engine::AssetDatabase& content, const SimulationPlan& plan,
                                const std::function<void(const JobDone&)>& onJobDone = {},
                                const std::function<void(LevelRun&)>& onRunInOrder = {});
};

}  // namespace simulate
