// Small helpers for reading the options of the windcharge commands. A bad value throws
// UsageError naming the option and quoting a short, escaped excerpt of the value.
#pragma once
#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace CommandLine {

// A command line the command cannot run with: the executable says so and exits with 2,
// as it does for a script with an error, so callers can tell it from a failed run (1).
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "1280x720" -> {1280, 720}; each side 1 to `most`.
glm::ivec2 ParseSize(const std::string& option, const std::string& text, int most = 16384);
// A whole number from 1 to `most`, in plain decimal digits.
int ParsePositive(const std::string& option, const std::string& text, int most = 2147483647);
// A number of seconds in plain decimal form (no hex, no spaces): above 0 when `least`
// is 0, else at least `least`; at most `most`.
double ParseSeconds(const std::string& option, const std::string& text, double most, double least = 0);
// A random seed: a whole number of at least 0 that fits 64 bits.
std::uint64_t ParseSeed(const std::string& option, const std::string& text);
// A folder that exists (--content DIR).
std::filesystem::path ParseFolder(const std::string& option, const std::string& text);
// The value after args[i], advancing i; throws when it is missing.
const std::string& Value(const std::vector<std::string>& args, std::size_t& i);
// A short, escaped excerpt of an argument for a message.
std::string Quote(const std::string& text);

}  // namespace CommandLine
