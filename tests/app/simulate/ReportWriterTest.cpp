/*
 * Checks what is made of simulation results: summary figures, the HTML report, the CSV files and
 * the streamed samples. TwoLevels gives each test its own copy of a fixed result, three finished
 * runs of level 1 and one stuck run of level 2. The files are compared as text, so column order
 * and number formats are checked too. SampleStream has to produce the same samples.csv from runs
 * added one by one as ReportWriter does from the whole result.
 */
#include "app/simulate/ReportWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/Files.h"
#include "support/TempFolder.h"

using namespace simulate;

namespace {

SimulationResult TwoLevels() {
    SimulationResult r;
    // The angle brackets are there to show that the title is escaped in the HTML.
    r.title = "Fixture <balance>";
    r.seed = 9;
    for (int run = 0; run < 3; ++run) {
        LevelRun a;
        a.levelNo = 1;
        a.run = run;
        a.strategy = "cheapest";
        a.settings = "levels/Level1.json";
        // Eleven samples from 0 to 100 s, with a currency that grows with the run number so that
        // rows of different runs differ. Run 1 at t = 5 has time 50, currency 10 * 5 * 2 = 100,
        // fill 0.5 and windmills 5 and 5 / 3 = 1, the row looked for in samples.csv.
        for (int t = 0; t <= 10; ++t) a.samples.push_back({t * 10.0, 10LL * t * (run + 1), t / 10.0, {t, t / 3}});
        a.purchases = {{5, "windmill", 10}, {30, "income", 30}, {100, "level", 500}};
        a.firstFullStation = 40 + run;
        a.targetReached = 90 + run;
        // The runs finish at 100, 110 and 120 s, which gives the median of 110 used below.
        a.levelDone = 100 + 10 * run;
        r.runs.push_back(a);
    }
    // Strategy, settings and all three milestones stay unset, so this run also shows how missing
    // values are written.
    LevelRun stuck;
    stuck.levelNo = 2;
    stuck.run = 0;
    // One windmill level here against two in the other runs: its rows have to be padded to the
    // same number of columns.
    stuck.samples = {{0, 5, 0, {1}}, {500, 5, 0.5, {1}}};
    stuck.stalls = {{20, 480}};
    r.runs.push_back(stuck);
    return r;
}

using testing_support::ReadFile;

}  // namespace

TEST(ReportWriter, SummaryMatchesTheRunsAndFlagsStuckLevels) {
    auto result = TwoLevels();
    LevelSummary one = ReportWriter::Summarise(result, 1);
    EXPECT_EQ(one.runs, 3);
    EXPECT_EQ(one.finished, 3);
    EXPECT_DOUBLE_EQ(one.medianDone, 110);
    EXPECT_DOUBLE_EQ(one.minDone, 100);
    EXPECT_DOUBLE_EQ(one.maxDone, 120);
    EXPECT_DOUBLE_EQ(one.medianFirstFull, 41);
    EXPECT_TRUE(one.flags.empty());
    LevelSummary two = ReportWriter::Summarise(result, 2);
    EXPECT_EQ(two.finished, 0);
    EXPECT_EQ(two.flags, "1 of 1 runs did not finish; stall of 480.0 s");
}

TEST(ReportWriter, WritesASelfContainedReportWhoseNumbersMatchItsCsv) {
    testing_support::TempFolder folder;
    auto result = TwoLevels();
    // The test does not create "out", so Write has to.
    ReportWriter::Write(result, folder.Path() / "out");
    std::string html = ReadFile(folder.Path() / "out" / "report.html");
    std::string milestones = ReadFile(folder.Path() / "out" / "milestones.csv");
    std::string samples = ReadFile(folder.Path() / "out" / "samples.csv");

    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);  // nothing to fetch: it opens offline
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_NE(html.find("Fixture &lt;balance&gt;"), std::string::npos);
    // The level-1 row: 3 runs, 3 finished, median 110.0, min 100.0, max 120.0, first full 41.0.
    EXPECT_NE(html.find("<tr><td>1</td><td class=\"settings\">Level1</td><td "
                        "class=\"name\">cheapest</td><td>3</td><td>3</td><td>110.0</td><td>100.0</td>"
                        "<td>120.0</td><td>41.0</td>"),
              std::string::npos);
    EXPECT_NE(milestones.find("1,0,cheapest,40.0,90.0,100.0,0,levels/Level1.json\n"), std::string::npos);
    EXPECT_NE(milestones.find("1,2,cheapest,42.0,92.0,120.0,0,levels/Level1.json\n"), std::string::npos);
    // A milestone not reached is an empty field, not 0, which would read as reached at the start.
    EXPECT_NE(milestones.find("2,0,,,,,0,\n"), std::string::npos);
    // There are as many windmill columns as the longest list in any sample has entries, two here.
    EXPECT_EQ(samples.substr(0, samples.find('\n')),
              "level,run,strategy,time,currency,station_fill,windmills_l1,windmills_l2");
    EXPECT_NE(samples.find("1,1,cheapest,50.0,100,0.5000,5,1\n"), std::string::npos);
    // The whole file is compared, which also shows that runs without a stall add no row.
    EXPECT_EQ(ReadFile(folder.Path() / "out" / "stalls.csv"), "level,run,strategy,start,duration\n2,0,,20.0,480.0\n");
    EXPECT_NE(ReadFile(folder.Path() / "out" / "purchases.csv").find("1,2,cheapest,30.0,income,30\n"),
              std::string::npos);
}

TEST(ReportWriter, SummarisesEachStrategyApart) {
    auto result = TwoLevels();
    // A copy of the first run under another strategy with a finishing time far from the others, so
    // that mixing the two strategies would show in the medians.
    LevelRun saver = result.runs.front();
    saver.strategy = "save";
    saver.levelDone = 400;
    result.runs.push_back(saver);
    // In order of first appearance, with the stuck run's empty name counted as one of them.
    EXPECT_EQ(result.Strategies(), (std::vector<std::string>{"cheapest", "", "save"}));
    EXPECT_DOUBLE_EQ(ReportWriter::Summarise(result, 1, "cheapest").medianDone, 110);
    EXPECT_DOUBLE_EQ(ReportWriter::Summarise(result, 1, "save").medianDone, 400);
    EXPECT_EQ(ReportWriter::Summarise(result, 1).runs, 4) << "no strategy named: all of them";
    const std::string html = ReportWriter::Html(result);
    EXPECT_NE(html.find("<tr><td>1</td><td class=\"settings\">Level1</td><td "
                        "class=\"name\">save</td><td>1</td><td>1</td><td>400.0</td>"),
              std::string::npos);
}

// Mended: a long simulation held every sample of every run until the report (20.9 GB for
// 100 million runs). The stream writes each run's rows as it comes and keeps a thinned copy.
TEST(SampleStream, WritesEverySampleAsItComesAndKeepsAThinnedCopyForTheCharts) {
    testing_support::TempFolder folder;
    SimulationResult whole = TwoLevels();
    LevelRun longRun;
    longRun.levelNo = 3;
    longRun.strategy = "save";
    // Enough samples to need thinning, and three windmill levels where the earlier runs have two
    // or one. The widest run is the last one added, so the number of columns is not known while
    // the earlier rows come in.
    for (int t = 0; t < 1000; ++t) longRun.samples.push_back({t * 2.0, t, 0.5, {1, 2, 3}});
    whole.runs.push_back(longRun);
    std::filesystem::create_directories(folder.Path() / "all");
    ReportWriter::Write(whole, folder.Path() / "all");

    SampleStream stream(folder.Path());
    // Add thins the samples of the run it is given in place, so it works on a copy and the whole
    // runs stay for comparison.
    SimulationResult streamed = whole;
    for (LevelRun& run : streamed.runs) stream.Add(run);
    stream.Finish();
    EXPECT_EQ(ReadFile(folder.Path() / "samples.csv"), ReadFile(folder.Path() / "all" / "samples.csv"))
        << "the same rows, padded alike";
    // The .part file must be gone after Finish, leaving only the finished samples.csv.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "samples.csv.part"));
    const LevelRun& thinned = streamed.runs.back();
    // Exactly the limit, not merely at most; the first and the last sample are both among those
    // kept.
    ASSERT_EQ(thinned.samples.size(), SampleStream::ChartPoints);
    EXPECT_EQ(thinned.samples.front().time, 0);
    EXPECT_EQ(thinned.samples.back().time, 1998) << "the last sample stays";
    EXPECT_EQ(streamed.runs.front().samples.size(), whole.runs.front().samples.size()) << "a short run is kept whole";
}
