/*
 * Plays a plan of bot runs on several threads and gathers the level runs in plan order. Run lists
 * the jobs; each worker then claims the next index, plays that one level with a seed from RunSeed
 * and stores the outcome in the slot of that index. The progress count, the finished marks, the
 * hand-on position and the first failure are shared under one mutex, which is also held during
 * both callbacks. After the join the slots are moved into the result.
 */
#include "app/simulate/Simulation.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace simulate {

// The run fills the high 32 bits and the level the low ones, so under one seed no two non-negative
// pairs start alike: seed 1, run 2, level 3 starts from 0x200000002. The mixing is reversible, so
// different starts stay different.
std::uint64_t Simulation::RunSeed(std::uint64_t seed, int run, int levelNo) {
    // SplitMix64 over the three numbers: nearby runs get unrelated seeds.
    std::uint64_t x = seed ^ (static_cast<std::uint64_t>(run) << 32) ^ static_cast<std::uint64_t>(levelNo);
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

SimulationResult Simulation::Run(const engine::AssetDatabase& content, const SimulationPlan& plan,
                                 const std::function<void(const JobDone&)>& onJobDone,
                                 const std::function<void(LevelRun&)>& onRunInOrder) {
    if (plan.runs < 1) throw std::invalid_argument("simulate: at least one run");
    if (plan.strategies.empty()) throw std::invalid_argument("simulate: no strategy");
    // The made strategy is dropped: a name that Make throws on ends the call here, before a thread
    // has started.
    for (const std::string& strategy : plan.strategies) BotStrategy::Make(strategy);

    struct Job {
        std::string strategy;
        int run, levelNo;
    };
    std::vector<Job> jobs;
    for (const std::string& strategy : plan.strategies)
        for (int run = 0; run < plan.runs; ++run)
            for (int level = plan.firstLevel; level <= plan.lastLevel; ++level) jobs.push_back({strategy, run, level});

    // Sized once and never grown, so a worker can fill its own slot without the lock; others read
    // that slot only after seeing its finished mark under the lock.
    std::vector<std::vector<LevelRun>> results(jobs.size());
    std::vector<char> finished(jobs.size(), 0);
    std::size_t handedOn = 0;  // jobs before this one went to onRunInOrder
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex lock;
    int done = 0;
    auto work = [&] {
        for (std::size_t i; !failed && (i = next++) < jobs.size();) {
            const Job& job = jobs[i];
            BotOptions options;
            options.strategy = job.strategy;
            options.seed = RunSeed(plan.seed, job.run, job.levelNo);
            options.dt = plan.dt;
            options.maxSecondsPerLevel = plan.maxSecondsPerLevel;
            options.sampleInterval = plan.sampleInterval;
            options.run = job.run;
            try {
                results[i] = PlayLevels(content, job.levelNo, job.levelNo, options);
            } catch (...) {
                std::lock_guard guard(lock);
                if (!failure) failure = std::current_exception();
                failed = true;
                return;
            }
            std::lock_guard guard(lock);
            ++done;
            if (onJobDone)
                onJobDone({done, static_cast<int>(jobs.size()), results[i].empty() ? nullptr : &results[i].front()});
            finished[i] = 1;
            try {
                // Job 2 finishing first waits here; once 0 and 1 are finished too, the worker that
                // closes the gap hands on every job up to the next unfinished one.
                for (; handedOn < jobs.size() && finished[handedOn]; ++handedOn)
                    if (onRunInOrder)
                        for (LevelRun& run : results[handedOn]) onRunInOrder(run);
            } catch (...) {
                if (!failure) failure = std::current_exception();
                failed = true;
                return;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence at least 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    unsigned threads = plan.threads ? std::min(plan.threads, cores) : cores;
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();  // the calling thread is one of the workers
    for (std::thread& worker : workers) worker.join();
    // Rethrown only after the join, since the workers use this function's locals by reference.
    if (failure) std::rethrow_exception(failure);

    SimulationResult result;
    result.seed = plan.seed;
    result.title = fmt::format("Windcharge balance: levels {}-{}, {} run{} of {}", plan.firstLevel, plan.lastLevel,
                               plan.runs, plan.runs == 1 ? "" : "s", fmt::join(plan.strategies, ", "));
    for (auto& runs : results)
        for (LevelRun& run : runs) result.runs.push_back(std::move(run));
    return result;
}

}  // namespace simulate
