/*
 * Formats and parses floating-point numbers with the results of the standard charconv calls.
 * Writing takes fmt's shortest digits, lays them out again in the asked form and copies them out
 * only if the whole text fits. Reading first measures the longest prefix the grammar allows, then
 * gives exactly that text to strtof or strtod. Errors come back in the result's error code, and a
 * failed read leaves the caller's value untouched.
 */
#include "engine/core/RealChars.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace engine::portable {
namespace {

// The size is checked before the copy, so a buffer that is too small is left unwritten. No
// terminating zero is added; the returned pointer marks the end.
std::to_chars_result Put(char* first, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// fmt's shortest text ("1.5e+20", "0.001", "1712000000", "-0", "inf") as digits and the
// power of ten of the first digit, then laid out as std::to_chars lays out that form.
std::string Relay(const std::string& shortest, std::chars_format form) {
    std::string_view text = shortest;
    std::string sign;
    if (!text.empty() && text.front() == '-') {
        sign = "-";
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return shortest;  // inf, nan
    std::size_t e = text.find('e');
    int exponent = e == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string_view mantissa = text.substr(0, e);
    std::size_t point = mantissa.find('.');
    std::string digits(mantissa.substr(0, point));
    // For "1.5e+20" the whole part is "1", so the power is 0 + 20 = 20, and the digits become "15"
    // once the fraction is joined on.
    int power = static_cast<int>(digits.size()) - 1 + exponent;  // of the first digit
    if (point != std::string_view::npos) digits += mantissa.substr(point + 1);
    // Leading zeros carry no value, but each one lowers the power: "0.001" gives digits "0001" and
    // power 0, then digits "1" and power -3.
    std::size_t lead = digits.find_first_not_of('0');
    // Nothing but zeros: there is no first digit to take a power from, so zero is written directly
    // and keeps its sign.
    if (lead == std::string::npos) return sign + (form == std::chars_format::scientific ? "0e+00" : "0");
    power -= static_cast<int>(lead);
    digits.erase(0, lead);
    digits.erase(digits.find_last_not_of('0') + 1);

    if (form == std::chars_format::scientific) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        return out + fmt::format("e{}{:02}", power < 0 ? '-' : '+', power < 0 ? -power : power);
    }
    // Power -3 with digits "1" puts two zeros after the point, giving "0.001".
    if (power < 0) return sign + "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digits;
    auto whole = static_cast<std::size_t>(power) + 1;
    // Power 20 needs 21 whole digits, so "15" is padded with 19 zeros. With more digits than that,
    // the point goes in after the whole ones.
    if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// The length of the longest prefix in from_chars' general format; 0 when there is none.
std::size_t NumberPrefix(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    // Matches without regard to case at the current position; the name passed in must be lower
    // case.
    auto word = [&](std::string_view name) {
        if (text.size() - i < name.size()) return false;
        for (std::size_t k = 0; k < name.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(text[i + k])) != name[k]) return false;
        return true;
    };
    // The longer word has to be tried first, or "infinity" would match as "inf" and leave "inity"
    // unread.
    if (word("infinity")) return i + 8;
    if (word("inf")) return i + 3;
    if (word("nan")) return i + 3;  // nan(...) payloads are not ours to read
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - start;
    };
    std::size_t count = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        count += digits();
    }
    // A point alone is not a number, but "5." and ".5" both are, since digits on either side
    // count.
    if (count == 0) return 0;
    // The end is fixed before the exponent is tried. An exponent without digits is then left out:
    // "1e+" reads as "1", with length 1.
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() > 0) end = i;
    }
    return end;
}

template <class Real>
std::from_chars_result Read(const char* first, const char* last, Real& value) {
    std::size_t length = NumberPrefix(std::string_view(first, static_cast<std::size_t>(last - first)));
    if (length == 0) return {first, std::errc::invalid_argument};
    // The C functions need a terminated string, and the input range need not have one. The copy
    // also stops them from reading past the measured prefix, for instance into a hexadecimal form.
    std::string text(first, length);
    char* end = nullptr;
    // strtof and strtod set errno on a range error but do not clear it on success, so an old
    // ERANGE would be taken for this call's.
    errno = 0;
    Real read;
    if constexpr (sizeof(Real) == sizeof(float))
        read = std::strtof(text.c_str(), &end);
    else
        read = std::strtod(text.c_str(), &end);
    // Out of range is a result of zero or infinity; a subnormal number is a number.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) return {first + length, std::errc::result_out_of_range};
    value = read;
    return {first + length, std::errc()};
}

}  // namespace

template <class Real>
std::to_chars_result WriteShortest(char* first, char* last, Real value, std::chars_format form) {
    std::string text = Relay(fmt::format("{}", value), form);
    // A whole number whose shortest digits end before the point is written with all its
    // exact digits, as the library does (float 1e15 is 999999986991104).
    if (form == std::chars_format::fixed && std::isfinite(value) && std::fabs(value) >= 1 &&
        text.find('.') == std::string::npos)
        text = fmt::format("{:.0f}", static_cast<double>(value));
    return Put(first, last, text);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format form) {
    return WriteShortest(first, last, value, form);
}

std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format form) {
    return WriteShortest(first, last, value, form);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format form, int precision) {
    // Only the scientific form is supported with a precision; the others are refused without
    // writing.
    if (form != std::chars_format::scientific) return {last, std::errc::invalid_argument};
    return Put(first, last, fmt::format("{:.{}e}", value, precision));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Read(first, last, value); }

}  // namespace engine::portable
