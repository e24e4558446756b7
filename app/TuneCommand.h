// windcharge tune --content DIR --level N --target "STRATEGY=LOW..HIGH" [--field F ...]
//                 [--runs K] [--seed N] [--jobs J] [--max-seconds S] [--write]
// Searches numeric fields of a level's settings for values that put the strategy's median
// time to finish the level inside LOW..HIGH seconds, with the bot (K runs in parallel on
// every core). The chosen fields are scaled together by one factor (integers rounded, never
// below 1), found by bisection between 1/16 and 16 times their values: a level asks more
// the larger they are, so its time grows with the factor.
//
// A field is FILE#POINTER (FILE relative to DIR, a JSON pointer inside it) or #POINTER in
// the level's own settings file; a number, or an array of numbers (each element scaled).
// By default: the level's TargetCurrency and its stations' ChargerCapacities.
//
// Prints the suggested values as JSON patches (RFC 6902 "replace" operations, one patch per
// file) on standard output, and the medians before and after on standard error; --write
// applies them to DIR and validates the folder. Exit status: 0 when the target is met, 1 when
// no factor in the range meets it (or the run fails), 2 for a bad argument.
#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct TuneOptions {
    std::filesystem::path content;
    int level = 0;
    std::string strategy;
    double low = 0, high = 0;
    std::vector<std::string> fields;
    int runs = 8;
    std::uint64_t seed = 1;
    unsigned jobs = 0;
    double maxSeconds = 3600;
    bool write = false;
};

// Throws std::invalid_argument naming the argument.
TuneOptions ParseTuneOptions(const std::vector<std::string>& args);

// `args` are the words after "tune".
int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
