// CompareReport: the balance report of two contents played with the same plan, in the
// style of ReportWriter's: DIR/report.html (self-contained: what changed from A to B, a
// table per level, strategy and measure with the medians of both sides, their difference
// and the spread, the differences past the spread highlighted, and SVG charts with both
// sides on each) and CSV files: comparison.csv (the table), changes.csv (the changed
// fields) and each side's own CSV files in DIR/a and DIR/b.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/simulate/Comparison.h"
#include "app/simulate/ContentDiff.h"
#include "app/simulate/SimulationResult.h"

namespace simulate {

struct ComparedSimulations {
    std::string title;
    std::string nameA, nameB;  // the content folders, as given
    double maxSeconds = 0;     // the time allowed per level
    SimulationResult a, b;
    std::vector<LevelComparison> levels;
    std::vector<FileChange> changes;
};

class CompareReport {
public:
    // `samplesWritten`: each side's samples.csv came from a SampleStream into DIR/a, DIR/b.
    static void Write(const ComparedSimulations& compared, const std::filesystem::path& folder,
                      bool samplesWritten = false);
    static std::string Html(const ComparedSimulations& compared);
    // A measure's value as the report and the summary table show it.
    static std::string Value(const MeasureComparison& m, double value, bool sign = false);
};

}  // namespace simulate
