// Comparison: two simulations of the same plan (the same levels, runs, seeds and
// strategies) on two contents, A and B, set side by side level by level and strategy by
// strategy. For each measure of a run (time to finish, first full station, purchases,
// merges, seconds stalled) it takes the median over the runs on each side and their
// difference B - A. The run-to-run spread is the larger of the two sides' interquartile
// ranges (quartiles interpolated between the sorted runs); a difference larger than the
// spread is flagged, since the runs of one side alone rarely differ that much.
// A time a run never reached (it did not finish, or no station filled) counts as the time
// the run ended: the level's finish, or the time allowed; a level whose runs finish on one
// side and not on the other is flagged for that alone.
#pragma once
#include <string>
#include <vector>

#include "app/simulate/SimulationResult.h"

namespace simulate {

struct MeasureComparison {
    std::string measure;   // "time to finish", "first full station", "purchases", "merges", "stalled"
    bool seconds = false;  // a time (else a count)
    double a = 0, b = 0;   // the medians
    double spread = 0;
    bool pastSpread = false;
    std::string flag;  // when past the spread: "slower (+218.8 s)"

    double Difference() const { return b - a; }
};

struct LevelComparison {
    int levelNo = 0;
    std::string strategy;
    int runs = 0;
    int finishedA = 0, finishedB = 0;
    std::string settingsA, settingsB;  // the level settings played on each side, by name
    std::vector<MeasureComparison> measures;

    // A measure past its spread, or fewer or more runs finished on B than on A.
    bool Flagged() const;
    // Every flag, "; " between them.
    std::string Flags() const;
};

class Comparison {
public:
    // `maxSeconds`: the time allowed per level, for runs that never got there.
    static std::vector<LevelComparison> Compare(const SimulationResult& a, const SimulationResult& b,
                                                double maxSeconds);
};

}  // namespace simulate
