#include "app/simulate/ReportWriter.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "app/simulate/SvgChart.h"

namespace simulate {

std::vector<int> SimulationResult::Levels() const {
    std::set<int> levels;
    for (auto& r : runs) levels.insert(r.levelNo);
    return {levels.begin(), levels.end()};
}

std::vector<const LevelRun*> SimulationResult::RunsOf(int levelNo) const {
    std::vector<const LevelRun*> out;
    for (auto& r : runs)
        if (r.levelNo == levelNo) out.push_back(&r);
    return out;
}

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Numbers are written the same way in the table and in the CSV files.
std::string Seconds(double s) { return fmt::format("{:.1f}", s); }
std::string Optional(const std::optional<double>& s) { return s ? Seconds(*s) : std::string{}; }

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
    out << text;
    if (!out) throw std::runtime_error(path.string() + ": write failed");
}

std::size_t MaxWindmillLevels(const SimulationResult& result) {
    std::size_t n = 0;
    for (auto& r : result.runs)
        for (auto& s : r.samples) n = std::max(n, s.windmillsByLevel.size());
    return n;
}

}  // namespace

LevelSummary ReportWriter::Summarise(const SimulationResult& result, int levelNo) {
    LevelSummary s;
    s.levelNo = levelNo;
    std::vector<double> done, firstFull, target, purchases;
    double longestStall = 0;
    for (const LevelRun* r : result.RunsOf(levelNo)) {
        ++s.runs;
        if (r->levelDone) {
            ++s.finished;
            done.push_back(*r->levelDone);
        }
        if (r->firstFullStation) firstFull.push_back(*r->firstFullStation);
        if (r->targetReached) target.push_back(*r->targetReached);
        purchases.push_back(static_cast<double>(r->purchases.size()));
        for (auto& st : r->stalls) {
            s.stallSeconds += st.duration;
            longestStall = std::max(longestStall, st.duration);
        }
    }
    if (!done.empty()) {
        s.medianDone = Median(done);
        s.minDone = *std::min_element(done.begin(), done.end());
        s.maxDone = *std::max_element(done.begin(), done.end());
    }
    s.medianFirstFull = Median(firstFull);
    s.medianTarget = Median(target);
    s.medianPurchases = Median(purchases);
    std::vector<std::string> flags;
    if (s.finished < s.runs) flags.push_back(fmt::format("{} of {} runs did not finish", s.runs - s.finished, s.runs));
    if (longestStall >= FlagStallSeconds) flags.push_back(fmt::format("stall of {} s", Seconds(longestStall)));
    for (std::size_t i = 0; i < flags.size(); ++i) s.flags += (i ? "; " : "") + flags[i];
    return s;
}

void ReportWriter::Write(const SimulationResult& result, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::size_t levels = MaxWindmillLevels(result);

    std::string samples = "level,run,time,currency,station_fill";
    for (std::size_t i = 0; i < levels; ++i) samples += fmt::format(",windmills_l{}", i + 1);
    samples += "\n";
    std::string purchases = "level,run,time,kind,price\n";
    std::string milestones = "level,run,strategy,first_full_station,target_reached,level_done,merges\n";
    std::string stalls = "level,run,start,duration\n";
    for (auto& r : result.runs) {
        for (auto& s : r.samples) {
            samples += fmt::format("{},{},{},{},{:.4f}", r.levelNo, r.run, Seconds(s.time), s.currency, s.stationFill);
            for (std::size_t i = 0; i < levels; ++i)
                samples += fmt::format(",{}", i < s.windmillsByLevel.size() ? s.windmillsByLevel[i] : 0);
            samples += "\n";
        }
        for (auto& p : r.purchases)
            purchases += fmt::format("{},{},{},{},{}\n", r.levelNo, r.run, Seconds(p.time), p.kind, p.price);
        milestones += fmt::format("{},{},{},{},{},{},{}\n", r.levelNo, r.run, r.strategy, Optional(r.firstFullStation),
                                  Optional(r.targetReached), Optional(r.levelDone), r.merges);
        for (auto& st : r.stalls)
            stalls += fmt::format("{},{},{},{}\n", r.levelNo, r.run, Seconds(st.start), Seconds(st.duration));
    }
    WriteFile(folder / "samples.csv", samples);
    WriteFile(folder / "purchases.csv", purchases);
    WriteFile(folder / "milestones.csv", milestones);
    WriteFile(folder / "stalls.csv", stalls);
    WriteFile(folder / "report.html", Html(result));
}

std::string ReportWriter::Html(const SimulationResult& result) {
    std::string html = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{0}</title>\n"
        "<style>body{{font-family:sans-serif;margin:24px;color:#222}}table{{border-collapse:collapse}}"
        "td,th{{border:1px solid #ccc;padding:4px 10px;text-align:right}}th{{background:#f3f3f3}}"
        ".flag{{color:#b00;text-align:left}}.charts{{display:flex;flex-wrap:wrap;gap:12px}}"
        "h2{{margin-top:32px}}</style></head><body>\n<h1>{0}</h1>\n<p>Seed {1}, {2} level runs.</p>\n",
        Escape(result.title), result.seed, result.runs.size());

    html += "<h2>Summary</h2>\n<table id=\"summary\"><tr><th>Level</th><th>Runs</th><th>Finished</th>"
            "<th>Median time to finish (s)</th><th>Min (s)</th><th>Max (s)</th><th>First full station (s)</th>"
            "<th>Target reached (s)</th><th>Purchases</th><th>Stalled (s)</th><th>Flags</th></tr>\n";
    SvgChart completion("Time to finish each level", "level", "seconds");
    for (int level : result.Levels()) {
        LevelSummary s = Summarise(result, level);
        html += fmt::format(
            "<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td><td class=\"flag\">{}</td></tr>\n",
            s.levelNo, s.runs, s.finished, Seconds(s.medianDone), Seconds(s.minDone), Seconds(s.maxDone),
            Seconds(s.medianFirstFull), Seconds(s.medianTarget), fmt::format("{:g}", s.medianPurchases),
            Seconds(s.stallSeconds), Escape(s.flags));
        if (s.finished) completion.AddRange(level, s.minDone, s.medianDone, s.maxDone, std::to_string(level));
    }
    html += "</table>\n<div class=\"charts\">" + completion.Render(720, 300) + "</div>\n";

    for (int level : result.Levels()) {
        auto runs = result.RunsOf(level);
        SvgChart currency(fmt::format("Level {}: currency", level), "seconds", "currency (log)");
        currency.SetLogY(true);
        SvgChart fill(fmt::format("Level {}: station fill", level), "seconds", "fill");
        fill.SetYRange(0, 1);
        SvgChart windmills(fmt::format("Level {}: windmills by level (run {})", level, runs.front()->run), "seconds",
                           "windmills");
        SvgChart bought(fmt::format("Level {}: purchases", level), "seconds", "1 windmill, 2 income, 3 level");
        bought.SetYRange(0, 4);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const LevelRun& r = *runs[i];
            ChartSeries c{i < 8 ? fmt::format("run {}", r.run) : "", SvgChart::Colour(i), {}};
            ChartSeries f{"", SvgChart::Colour(i), {}};
            for (auto& s : r.samples) {
                c.points.push_back({s.time, static_cast<double>(std::max(1LL, s.currency))});
                f.points.push_back({s.time, s.stationFill});
            }
            currency.Add(std::move(c));
            fill.Add(std::move(f));
            ChartSeries marks{"", SvgChart::Colour(i), {}, true};
            for (auto& p : r.purchases)
                marks.points.push_back({p.time, p.kind == "windmill" ? 1.0 : p.kind == "income" ? 2.0 : 3.0});
            bought.Add(std::move(marks));
        }
        const LevelRun& first = *runs.front();
        std::size_t kinds = 0;
        for (auto& s : first.samples) kinds = std::max(kinds, s.windmillsByLevel.size());
        for (std::size_t k = 0; k < kinds; ++k) {
            ChartSeries w{fmt::format("Lv{}", k + 1), SvgChart::Colour(k), {}};
            for (auto& s : first.samples)
                w.points.push_back({s.time, k < s.windmillsByLevel.size() ? double(s.windmillsByLevel[k]) : 0.0});
            windmills.Add(std::move(w));
        }
        html += fmt::format("<h2>Level {}</h2>\n<div class=\"charts\">", level);
        html += currency.Render() + fill.Render() + windmills.Render() + bought.Render();
        html += "</div>\n";
    }
    html += "<p>The numbers above are in samples.csv, purchases.csv, milestones.csv and stalls.csv beside this file.</p>\n"
            "</body></html>\n";
    return html;
}

}  // namespace simulate
