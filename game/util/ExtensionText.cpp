// Extension's numbers and time: short currency texts (FormatNumberText), the seconds of a
// date and the linear remap.
#include "game/util/Extension.h"

#include <charconv>
#include <cmath>

#include "engine/core/RealChars.h"
#include "game/util/NumberCulture.h"

namespace game {

namespace {

std::string IntegerText(std::int64_t number, const NumberCulture& culture) {
    return number < 0 ? culture.NegativeSign + std::to_string(-number) : std::to_string(number);
}

// Adds one to a string of decimal digits; returns true when it grew a digit ("99" -> "100").
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The custom numeric pattern "#.##" for a single-precision value: the value taken to
// 7 significant digits, then rounded half away from zero to at most two decimals;
// no insignificant zeros on either side, and no bare decimal separator.
std::string FormatUpToTwoDecimals(float value, const NumberCulture& culture) {
    if (std::isnan(value)) return "NaN";
    const std::string sign = std::signbit(value) ? culture.NegativeSign : std::string();
    if (std::isinf(value)) return sign + "\u221E";

    // "d.dddddde±x": the 7 significant digits, correctly rounded, and the exponent.
    char buffer[32];
    const auto written =
        engine::RealToChars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 6);
    const std::string scientific(buffer, written.ptr);
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, 6);
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));

    // Split at the decimal point, padding with zeros where the point lies outside the digits.
    const int integerDigits = exponent + 1;
    std::string whole, fraction;
    if (integerDigits >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(integerDigits) - digits.size(), '0');
    } else if (integerDigits > 0) {
        whole = digits.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = digits.substr(static_cast<std::size_t>(integerDigits));
    } else {
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    }

    // Round half away from zero to two decimals (on the magnitude, so away from zero).
    const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    if (fraction.size() > 2) fraction.resize(2);
    std::string kept = whole + fraction;
    std::size_t wholeSize = whole.size();
    if (roundUp && IncrementDigits(kept)) ++wholeSize;
    whole = kept.substr(0, wholeSize);
    fraction = kept.substr(wholeSize);

    whole.erase(0, whole.find_first_not_of('0') == std::string::npos ? whole.size() : whole.find_first_not_of('0'));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty() && fraction.empty()) return {};  // "#.##" writes nothing for zero
    return sign + whole + (fraction.empty() ? std::string() : culture.DecimalSeparator + fraction);
}

}  // namespace

std::string Extension::FormatNumberText(std::int32_t number) {
    const NumberCulture culture = NumberCulture::Current();
    // Plain negation, as 32-bit arithmetic does it: the most negative value stays
    // negative and so matches no abbreviation.
    const auto magnitude = number < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(number)) : number;
    for (const NumberAbbr& abbr : NumberAbbrs)
        if (abbr.Divisor <= magnitude)
            return FormatUpToTwoDecimals(static_cast<float>(number) / static_cast<float>(abbr.Divisor), culture) +
                   abbr.Abbreviation;
    return IntegerText(number, culture);
}

std::string Extension::FormatNumberText(float number) {
    const NumberCulture culture = NumberCulture::Current();
    const float magnitude = std::fabs(number);
    for (const NumberAbbr& abbr : NumberAbbrs)
        if (magnitude >= static_cast<float>(abbr.Divisor))
            return FormatUpToTwoDecimals(number / static_cast<float>(abbr.Divisor), culture) + abbr.Abbreviation;
    if (std::isnan(number)) return "NaN";  // a whole number of it would be garbage
    return IntegerText(static_cast<std::int64_t>(std::ceil(number)), culture);
}

double Extension::TotalSeconds(engine::DateTime dateTime) {
    return static_cast<double>(dateTime.ticksSinceEpoch) / static_cast<double>(engine::DateTime::TicksPerSecond);
}

float Extension::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace game
