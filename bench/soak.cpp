// soak: the bot plays the embedded game for hours of game time across level changes; fails
// when memory grew by more than 1 MB from the end of the first level to the end, or when the
// log received any warning or error. Memory: the live heap bytes counted by
// AllocationCounter.h, and the resident set size.
//   build/bench/soak [--hours H] [--seed N] [--strategy NAME]      (scripts/soak)
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/PlayWorld.h"
#include "app/simulate/Soak.h"
#include "engine/content/AssetDatabase.h"

namespace {

// 1,048,576 bytes. The heap and the resident set are each held to this limit on their own, and
// growth of exactly this much still passes because the checks use a strict greater-than.
constexpr long long MostGrowth = 1 << 20;

// Takes signed bytes because growth can be negative when memory shrank: 1572864 gives "1.500 MB",
// -524288 gives "-0.500 MB".
std::string Megabytes(long long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// Reads the arguments as name and value pairs; options not given keep the defaults of SoakOptions,
// and a repeated one takes its last value. Throws on bad input, including numbers that std::stod
// or std::stoull reject, and main turns that into exit code 2.
simulate::SoakOptions Parse(int argc, char** argv) {
    simulate::SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Checked before the name is looked at, so a last argument without a value gets this
        // message even when the option is unknown.
        if (i + 1 >= argc) throw std::invalid_argument("soak: " + arg + " needs a value");
        // Steps past the value, so the loop's own increment lands on the next option name.
        const std::string value = argv[++i];
        if (arg == "--hours")
            options.gameHours = std::stod(value);
        else if (arg == "--seed")
            options.seed = std::stoull(value);
        else if (arg == "--strategy")
            options.strategy = value;
        else
            throw std::invalid_argument("soak: unknown option '" + arg + "'");
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        simulate::SoakOptions options = Parse(argc, argv);
        // Has to be set before Soak runs, which gets the heap count through this callback. Relaxed
        // order is enough, since only the number itself is read.
        options.liveBytes = [] { return bench_support::liveBytes.load(std::memory_order_relaxed); };
        const auto content = app::LoadPlayContent(std::nullopt);
        const simulate::SoakResult r = simulate::Soak(*content, options);

        // Measured from the end of the first level, so what loading and that level left allocated
        // doesn't count as growth.
        const long long heapGrowth = r.atEnd.liveBytes - r.afterFirstLevel.liveBytes;
        const long long residentGrowth = r.atEnd.residentBytes - r.afterFirstLevel.residentBytes;
        std::printf(
            "soak: %.2f h of game time (%lld frames at %.4f s), strategy %s, seed %llu, in %.1f s of wall time\n",
            r.gameSeconds / 3600, r.frames, options.dt, options.strategy.c_str(),
            static_cast<unsigned long long>(options.seed), r.wallSeconds);
        std::printf("soak: levels %d to %d, %d levels done; %lld info messages, %zu warnings or errors\n",
                    r.firstLevelNo, r.lastLevelNo, r.levelsDone, r.infoMessages, r.warnings.size());
        std::printf("soak: live heap after the first level %s, at the end %s (growth %s)\n",
                    Megabytes(r.afterFirstLevel.liveBytes).c_str(), Megabytes(r.atEnd.liveBytes).c_str(),
                    Megabytes(heapGrowth).c_str());
        std::printf("soak: resident after the first level %s, at the end %s (growth %s)\n",
                    Megabytes(r.afterFirstLevel.residentBytes).c_str(), Megabytes(r.atEnd.residentBytes).c_str(),
                    Megabytes(residentGrowth).c_str());
        for (const std::string& w : r.warnings) std::printf("soak: %s\n", w.c_str());

        bool failed = false;
        // Each check runs whatever the earlier ones found, so one run can print several reasons.
        // With fewer than two levels done, the growth figures wouldn't span a further finished
        // level.
        if (r.levelsDone < 2) failed = true, std::printf("soak: FAILED: fewer than two levels done\n");
        if (heapGrowth > MostGrowth) failed = true, std::printf("soak: FAILED: the live heap grew by more than 1 MB\n");
        if (residentGrowth > MostGrowth)
            failed = true, std::printf("soak: FAILED: the resident set grew by more than 1 MB\n");
        if (!r.warnings.empty()) failed = true, std::printf("soak: FAILED: the log received warnings or errors\n");
        if (!failed) std::printf("soak: passed\n");
        // Exit codes: 0 passed, 1 a check failed, 2 an exception ended the run.
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
