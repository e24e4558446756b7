/*
 * Finds one factor for a set of numeric content fields by simulating the level again and again.
 * RunTune parses the arguments and calls Tune, which first measures the unchanged content, because
 * that run also reports which settings file the level uses. The field names are then resolved to
 * single numbers, and Search tries factors on them, each try patching and simulating a scratch
 * copy. The given folder is written only at the end, and only with --write. Standard output
 * carries just the JSON patches; progress, medians and errors go to the error stream.
 */
#include "app/TuneCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/PlayWorld.h"
#include "app/ScratchFolder.h"
#include "app/ValidateCommand.h"
#include "app/simulate/BotStrategy.h"
#include "app/simulate/Simulation.h"
#include "app/simulate/Statistics.h"
#include "engine/content/AssetDatabase.h"
#include "engine/io/FileIO.h"

namespace app {
namespace {

namespace fs = std::filesystem;
// Ordered, so a written file keeps its fields where the designer put them.
using Json = nlohmann::ordered_json;

constexpr double SmallestFactor = 1.0 / 16;
constexpr double LargestFactor = 16;
// The first bisection interval spans a ratio of 16, and each step takes the square root of what is
// left, so after 14 steps the ends differ by a ratio of about 1.0002.
constexpr int MostSteps = 14;
// Infinity compares above every finite time, so an unfinished run counts as too long in the same
// comparisons as a finished one, with no separate case.
constexpr double Unfinished = std::numeric_limits<double>::infinity();

// One number the search scales: where it is and what it was.
struct Field {
    std::string file;
    std::string pointer;
    double original = 0;
    // Taken from how the number is written in the JSON: 40 is an integer, 40.0 is not. It decides
    // the rounding in ValueAt.
    bool integer = true;

    // Scales from the original value and not from the last try, so rounding doesn't build up over
    // the search. An integer 5 at 1/16 gives 0.3125, which rounds to 0 and is raised to 1; a
    // fractional 2.5 at 1/16 gives 0.15625, kept to four decimals as 0.1563.
    Json ValueAt(double factor) const {
        if (integer) return std::max<long long>(1, std::llround(original * factor));
        return std::round(original * factor * 1e4) / 1e4;
    }
};

// Splits at the first '=' and the first "..", which must come in that order. In "cheapest=60..90"
// they stand at 8 and 11, so the strategy is the first 8 characters, LOW is "60" and HIGH is "90".
// Equal bounds are refused too.
void ParseTarget(const std::string& text, TuneOptions& options) {
    const auto equals = text.find('=');
    const auto dots = text.find("..");
    if (equals == std::string::npos || dots == std::string::npos || dots < equals)
        throw std::invalid_argument(fmt::format("--target: expected STRATEGY=LOW..HIGH, found '{}'", text));
    options.strategy = text.substr(0, equals);
    const auto& names = simulate::BotStrategy::Names();
    if (std::find(names.begin(), names.end(), options.strategy) == names.end())
        throw std::invalid_argument(
            fmt::format("--target: unknown strategy '{}' (cheapest, best-return, save)", options.strategy));
    options.low = CommandLine::ParseSeconds("--target", text.substr(equals + 1, dots - equals - 1), 1e7);
    options.high = CommandLine::ParseSeconds("--target", text.substr(dots + 2), 1e7);
    if (options.low >= options.high)
        throw std::invalid_argument(fmt::format("--target: LOW must be below HIGH in '{}'", text));
}

Json ReadJson(const fs::path& path) {
    try {
        return Json::parse(engine::FileIO::ReadText(path.string()));
    } catch (const Json::exception& e) {
        // A runtime_error, since a malformed file is a failed run (exit status 1) and not a bad
        // argument. The library's message alone would not name the file.
        throw std::runtime_error(fmt::format("{}: {}", path.generic_string(), e.what()));
    }
}

void WriteJson(const fs::path& path, const Json& json) {
    // Rewrites the whole file with an indent of one space, so its layout may change along with the
    // patched values.
    engine::FileIO::WriteTextAtomic(path.string(), json.dump(1) + "\n");
}

Json::json_pointer Pointer(const std::string& field, const std::string& text) {
    try {
        return Json::json_pointer(text);
    } catch (const Json::exception&) {
        // A bad pointer comes from the command line, so the library's exception becomes
        // invalid_argument, which RunTune turns into exit status 2.
        throw std::invalid_argument(fmt::format("--field {}: '{}' is not a JSON pointer", field, text));
    }
}

// A named field as the numbers it stands for: one, or each element of an array of numbers.
void AddField(const fs::path& content, const std::string& levelFile, const std::string& name,
              std::vector<Field>& fields) {
    const auto hash = name.find('#');
    if (hash == std::string::npos)
        throw std::invalid_argument(fmt::format("--field {}: expected FILE#POINTER or #POINTER", name));
    // With nothing before the '#', the field lives in the level's own settings file:
    // "#/TargetCurrency" reads levelFile at /TargetCurrency.
    const std::string file = hash == 0 ? levelFile : name.substr(0, hash);
    const std::string pointer = name.substr(hash + 1);
    if (!fs::is_regular_file(content / file))
        throw std::invalid_argument(fmt::format("--field {}: no file {} in the content folder", name, file));
    const Json document = ReadJson(content / file);
    const Json::json_pointer at = Pointer(name, pointer);
    // Checked before at(), which would throw the library's own exception without naming the
    // option.
    if (!document.contains(at))
        throw std::invalid_argument(fmt::format("--field {}: {} has no such field", name, file));
    const Json& value = document.at(at);
    const auto add = [&](const Json& number, const std::string& where) {
        if (!number.is_number())
            throw std::invalid_argument(
                fmt::format("--field {}: {}#{} is not a number (it is {})", name, file, where, number.type_name()));
        // Stores a copy of the number, as the document it came from is gone when AddField returns.
        fields.push_back({file, where, number.get<double>(), number.is_number_integer()});
    };
    if (value.is_array()) {
        if (value.empty()) throw std::invalid_argument(fmt::format("--field {}: the array is empty", name));
        // Each element becomes a Field with its index added to the pointer, so /ChargerCapacities
        // with two numbers gives /ChargerCapacities/0 and /ChargerCapacities/1. One element that
        // isn't a number refuses the whole field.
        for (std::size_t i = 0; i < value.size(); ++i) add(value[i], pointer + "/" + std::to_string(i));
    } else {
        add(value, pointer);
    }
}

// The defaults apply only when no --field was given; a single --field replaces them all. At least
// one Field comes back, because AddField either adds something or throws.
std::vector<Field> ResolveFields(const TuneOptions& options, const std::string& levelFile) {
    std::vector<std::string> names = options.fields;
    if (names.empty()) {
        const Json level = ReadJson(options.content / levelFile);
        names.push_back("#/TargetCurrency");
        // The level names its charger settings by file path. contains comes first because
        // operator[] on a const JSON object must not be given a missing key.
        if (level.contains("ChargerSettings") && level["ChargerSettings"].is_string())
            names.push_back(level["ChargerSettings"].get<std::string>() + "#/ChargerCapacities");
    }
    std::vector<Field> fields;
    for (const std::string& name : names) AddField(options.content, levelFile, name, fields);
    return fields;
}

// Every field set to its value at `factor`, one patch per file, in file order.
std::map<std::string, Json> PatchesAt(const std::vector<Field>& fields, double factor) {
    std::map<std::string, Json> patches;
    for (const Field& f : fields) {
        Json& patch = patches[f.file];
        // operator[] on the map creates a null value for a file seen for the first time; it has to
        // be an array before operations are added.
        if (patch.is_null()) patch = Json::array();
        // One operation looks like {"op":"replace","path":"/TargetCurrency","value":160}, for an
        // original 40 at factor 4.
        patch.push_back({{"op", "replace"}, {"path", f.pointer}, {"value", f.ValueAt(factor)}});
    }
    return patches;
}

// A "replace" needs its path to exist already. That holds because AddField looked up each pointer
// in the same content, or in the folder the scratch copy was made from.
void ApplyPatches(const fs::path& folder, const std::map<std::string, Json>& patches) {
    for (const auto& [file, patch] : patches) WriteJson(folder / file, ReadJson(folder / file).patch(patch));
}

// One file a line, one operation a line: short enough to read, still JSON.
void PrintPatches(const std::map<std::string, Json>& patches, std::ostream& out) {
    out << "{";
    const char* fileSeparator = "\n";
    for (const auto& [file, patch] : patches) {
        // dump() quotes and escapes the file name, which keeps the hand-laid output valid JSON.
        // The separators are written before each item but the first, so no comma trails.
        out << fileSeparator << " " << Json(file).dump() << ": [";
        const char* opSeparator = "\n";
        for (const Json& op : patch) {
            out << opSeparator << "  " << op.dump();
            opSeparator = ",\n";
        }
        out << "\n ]";
        fileSeparator = ",\n";
    }
    out << "\n}\n";
}

// The settings path is relative to the content folder. It stays empty when no run reported one,
// which Tune treats as a failure.
struct Measured {
    double median = Unfinished;
    std::string settings;
};

// The strategy's median time on the level of the content in `folder` (unfinished runs count
// as endless).
Measured Measure(const TuneOptions& options, const fs::path& folder) {
    const auto content = LoadPlayContent(folder);
    simulate::SimulationPlan plan;
    plan.firstLevel = plan.lastLevel = options.level;
    plan.runs = options.runs;
    // Each factor is played with the same seed and number of runs, so the medians compare the
    // content and not different draws.
    plan.seed = options.seed;
    plan.strategies = {options.strategy};
    plan.maxSecondsPerLevel = options.maxSeconds;
    plan.threads = options.jobs;
    const simulate::SimulationResult result = simulate::Simulation::Run(*content, plan);
    Measured measured;
    std::vector<double> times;
    for (const simulate::LevelRun& run : result.runs) {
        if (run.levelNo != options.level) continue;
        // A run that didn't finish stays in the list as infinity. Dropping it would make a level
        // that is too hard look quick.
        times.push_back(run.levelDone.value_or(Unfinished));
        measured.settings = run.settings;
    }
    if (times.empty()) throw std::runtime_error(fmt::format("level {}: the bot never reached it", options.level));
    measured.median = simulate::Statistics::Median(times);
    return measured;
}

// The content with the fields at `factor`, measured in a scratch copy.
double MeasureAt(const TuneOptions& options, const std::vector<Field>& fields, double factor) {
    // The whole folder is copied, since the simulation loads complete content and the fields may
    // sit in several files. Patching the copy keeps earlier tries out of later ones.
    ScratchFolder scratch;
    const fs::path copy = scratch.Path() / "content";
    fs::copy(options.content, copy, fs::copy_options::recursive);
    ApplyPatches(copy, PatchesAt(fields, factor));
    return Measure(options, copy).median;
}

std::string Seconds(double s) { return std::isinf(s) ? "unfinished" : fmt::format("{:.1f} s", s); }

// Bisects the factor, assuming that the median grows with it. Holds references to the options and
// the error stream, so both must outlive it.
class Search {
public:
    Search(const TuneOptions& options, std::vector<Field> fields, std::ostream& err)
        : _options(options), _fields(std::move(fields)), _err(err) {}

    // The factor whose median lands in the target, if one in the range does.
    std::optional<double> Run(double before) {
        if (Inside(before)) return 1.0;
        // An unfinished level has an infinite median, so it isn't below LOW and the search goes
        // down towards 1/16.
        const bool longer = before < _options.low;
        double near = 1, far = longer ? LargestFactor : SmallestFactor;
        const double atFar = Try(far);
        if (Inside(atFar)) return far;
        // The far end is the strongest change allowed. If even that stays on the same side of the
        // target as the start, no factor between can reach it, so the search ends after one try.
        if (longer ? atFar < _options.low : atFar > _options.high) return std::nullopt;
        for (int step = 0; step < MostSteps; ++step) {
            const double middle = std::sqrt(near * far);  // halves the factor's range in log space
            const double median = Try(middle);
            if (Inside(median)) return middle;
            // Moves the end that lies on the same side of the target as the middle. With 30 s
            // before and a target of 60..90, the ends are 1 and 16 and the middle is 4; a median
            // of 120 s there is too long, so far becomes 4 and the next try is 2.
            const bool tooShort = median < _options.low;
            (tooShort == longer ? near : far) = middle;
        }
        return std::nullopt;
    }
    // Only for a factor that Try has measured; at() throws for others. The lookup needs the exact
    // same double, which holds for what Run returns after a try.
    double MedianOf(double factor) const { return _medians.at(factor); }

private:
    bool Inside(double median) const { return median >= _options.low && median <= _options.high; }
    double Try(double factor) {
        const double median = MeasureAt(_options, _fields, factor);
        _medians[factor] = median;
        _err << fmt::format("windcharge tune: x{:.3f}: {} median {}\n", factor, _options.strategy, Seconds(median));
        return median;
    }

    const TuneOptions& _options;
    std::vector<Field> _fields;
    std::ostream& _err;
    std::map<double, double> _medians;
};

int Tune(const TuneOptions& options, std::ostream& out, std::ostream& err) {
    const Measured before = Measure(options, options.content);
    if (before.settings.empty()) throw std::runtime_error(fmt::format("level {}: no settings asset", options.level));
    const std::vector<Field> fields = ResolveFields(options, before.settings);
    err << fmt::format("windcharge tune: level {} ({}), {}: median {} before, target {:g}..{:g} s, {} runs\n",
                       options.level, before.settings, options.strategy, Seconds(before.median), options.low,
                       options.high, options.runs);
    Search search(options, fields, err);
    const std::optional<double> factor = search.Run(before.median);
    if (!factor) {
        err << fmt::format(
            "windcharge tune: no value between x{:g} and x{:g} of the fields puts {}'s median "
            "inside {:g}..{:g} s\n",
            SmallestFactor, LargestFactor, options.strategy, options.low, options.high);
        return 1;
    }
    // Run returns 1 only when the starting median was already inside the target, and then nothing
    // was tried, so MedianOf has no entry for it.
    const double after = *factor == 1.0 ? before.median : search.MedianOf(*factor);
    const std::map<std::string, Json> patches = PatchesAt(fields, *factor);
    PrintPatches(patches, out);
    err << fmt::format("windcharge tune: median {} before, {} after\n", Seconds(before.median), Seconds(after));
    if (!options.write) return 0;
    ApplyPatches(options.content, patches);
    err << "windcharge tune: wrote the patch into " << options.content.generic_string() << "\n";
    // Both streams are err, so the validation report can't mix with the patches on standard
    // output. Any problem found gives status 1, though the files are already written.
    return RunValidate({options.content.string()}, err, err) == 0 ? 0 : 1;
}

}  // namespace

TuneOptions ParseTuneOptions(const std::vector<std::string>& args) {
    TuneOptions options;
    bool targetGiven = false;
    // Options may come in any order. A repeated one overrides the earlier value, except --field,
    // which adds to the list.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--content") {
            options.content = CommandLine::Value(args, i);
        } else if (arg == "--level") {
            options.level = CommandLine::ParsePositive(arg, CommandLine::Value(args, i));
        } else if (arg == "--target") {
            ParseTarget(CommandLine::Value(args, i), options);
            targetGiven = true;
        } else if (arg == "--field") {
            options.fields.push_back(CommandLine::Value(args, i));
        } else if (arg == "--runs") {
            options.runs = CommandLine::ParsePositive(arg, CommandLine::Value(args, i));
        } else if (arg == "--seed") {
            options.seed = CommandLine::ParseSeed(arg, CommandLine::Value(args, i));
        } else if (arg == "--jobs") {
            options.jobs = static_cast<unsigned>(CommandLine::ParsePositive(arg, CommandLine::Value(args, i)));
        } else if (arg == "--max-seconds") {
            options.maxSeconds = CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), 1e7);
        } else if (arg == "--write") {
            options.write = true;
        } else {
            throw std::invalid_argument(fmt::format("unknown option '{}'", arg));
        }
    }
    if (options.content.empty()) throw std::invalid_argument("--content DIR is needed: the folder to tune");
    if (!fs::is_directory(options.content))
        throw std::invalid_argument(fmt::format("--content: no folder '{}'", options.content.generic_string()));
    // Zero is the default and stands for an option that was not given.
    if (options.level == 0) throw std::invalid_argument("--level N is needed");
    if (!targetGiven) throw std::invalid_argument("--target STRATEGY=LOW..HIGH is needed");
    if (options.runs > 1000) throw std::invalid_argument("--runs: at most 1000");
    return options;
}

int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TuneOptions options;
    try {
        options = ParseTuneOptions(args);
        return Tune(options, out, err);
    } catch (const std::invalid_argument& e) {
        err << "windcharge tune: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "windcharge tune: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
