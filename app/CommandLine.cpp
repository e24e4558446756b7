/*
 * Turns option text into checked values and throws UsageError for text that does not fit. The
 * number parsers run std::from_chars and accept a result only when the whole text was consumed, so
 * "12abc" fails instead of passing as 12. Value moves the caller's index onto an option's
 * argument; the string it returns can then go to a parser, which needs the option's name only for
 * its message.
 */
#include "CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/io/TextExcerpt.h"

namespace CommandLine {
namespace {

// On overflow from_chars reports an error yet still moves `end` past the digits, so both tests are
// needed.
bool ParseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Long enough for any real path; a token of megabytes is still cut.
std::string Quote(const std::string& text) { return "'" + engine::TextExcerpt(text, 256) + "'"; }

glm::ivec2 ParseSize(const std::string& option, const std::string& text, int most) {
    auto x = text.find('x');
    glm::ivec2 size{0};
    // The order matters: without an 'x' the later substr calls are not reached. "1280x720x2"
    // splits at the first 'x' and fails, because "720x2" is not consumed whole.
    if (x == std::string::npos || !ParseInt(std::string_view(text).substr(0, x), size.x) ||
        !ParseInt(std::string_view(text).substr(x + 1), size.y) || size.x < 1 || size.y < 1 || size.x > most ||
        size.y > most)
        throw UsageError(fmt::format("{} {}: expected WIDTHxHEIGHT, each side 1 to {}, such as 1280x720", option,
                                     Quote(text), most));
    return size;
}

int ParsePositive(const std::string& option, const std::string& text, int most) {
    int value = 0;
    if (!ParseInt(text, value) || value < 1 || value > most)
        throw UsageError(fmt::format("{} {}: expected a whole number from 1 to {}", option, Quote(text), most));
    return value;
}

double ParseSeconds(const std::string& option, const std::string& text, double most, double least) {
    // from_chars reads plain decimal only: no "0x10", no leading space, no "inf".
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number =
        !text.empty() && error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
    const bool inRange = least > 0 ? value >= least : value > 0;
    if (!number || !inRange || value > most)
        throw UsageError(
            least > 0
                ? fmt::format("{} {}: expected a number of seconds from {} to {}", option, Quote(text), least, most)
                : fmt::format("{} {}: expected a number of seconds above 0, at most {}", option, Quote(text), most));
    return value;
}

std::uint64_t ParseSeed(const std::string& option, const std::string& text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For an unsigned type from_chars takes no minus sign, so "-1" fails here rather than wrapping
    // to a huge seed.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(fmt::format("{} {}: expected a whole number of at least 0", option, Quote(text)));
    return value;
}

std::filesystem::path ParseFolder(const std::string& option, const std::string& text) {
    std::error_code error;
    // With the error_code overload a failed lookup returns false instead of throwing
    // filesystem_error, so it too ends as a UsageError.
    if (text.empty() || !std::filesystem::is_directory(text, error))
        throw UsageError(fmt::format("{} {}: no such folder", option, Quote(text)));
    return text;
}

const std::string& Value(const std::vector<std::string>& args, std::size_t& i) {
    // On a throw `i` still points at the option.
    if (i + 1 >= args.size()) throw UsageError(fmt::format("{} needs a value", args[i]));
    return args[++i];
}

}  // namespace CommandLine
