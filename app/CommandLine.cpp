#include "CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace CommandLine {
namespace {

bool ParseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

glm::ivec2 ParseSize(const std::string& option, const std::string& text) {
    auto x = text.find('x');
    glm::ivec2 size{0};
    if (x == std::string::npos || !ParseInt(std::string_view(text).substr(0, x), size.x) ||
        !ParseInt(std::string_view(text).substr(x + 1), size.y) || size.x < 1 || size.y < 1 || size.x > 16384 ||
        size.y > 16384)
        throw CommandLine::UsageError(fmt::format("{} '{}': expected WIDTHxHEIGHT, such as 1280x720", option, text));
    return size;
}

int ParsePositive(const std::string& option, const std::string& text) {
    int value = 0;
    if (!ParseInt(text, value) || value < 1)
        throw CommandLine::UsageError(fmt::format("{} '{}': expected a whole number of at least 1", option, text));
    return value;
}

double ParseSeconds(const std::string& option, const std::string& text, double most) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value) || value <= 0 || value > most)
        throw CommandLine::UsageError(
            fmt::format("{} '{}': expected a number of seconds above 0, at most {}", option, text, most));
    return value;
}

std::uint64_t ParseSeed(const std::string& option, const std::string& text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw CommandLine::UsageError(fmt::format("{} '{}': expected a whole number of at least 0", option, text));
    return value;
}

const std::string& Value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw CommandLine::UsageError(fmt::format("{} needs a value", args[i]));
    return args[++i];
}

}  // namespace CommandLine
