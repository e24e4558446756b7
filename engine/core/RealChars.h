// RealChars: std::to_chars and std::from_chars for float and double, in every build. Where
// the C++ library has them for floating point they are the library's own; the C++ library
// of Emscripten 3.1.6 has them for integers only, so there the same results come from fmt's
// shortest round-trip digits (re-laid in the asked form) and from strtod / strtof over the
// same grammar. The portable forms are compiled everywhere, so the tests hold them to the
// library's results.
#pragma once
#include <charconv>
#include <system_error>

namespace engine {

namespace portable {
// Shortest digits that read back to the same value, in fixed or scientific form.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format form);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format form);
// Scientific form with `precision` digits after the point (printf's %.*e).
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format form, int precision);
// The general format: an optional '-', digits with an optional point and exponent, or
// inf / infinity / nan; no leading space or '+'. The longest such prefix is read.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable

#if defined(__cpp_lib_to_chars)
template <class Real>
std::to_chars_result RealToChars(char* first, char* last, Real value, std::chars_format form) {
    return std::to_chars(first, last, value, form);
}
template <class Real>
std::to_chars_result RealToChars(char* first, char* last, Real value, std::chars_format form, int precision) {
    return std::to_chars(first, last, value, form, precision);
}
template <class Real>
std::from_chars_result RealFromChars(const char* first, const char* last, Real& value) {
    return std::from_chars(first, last, value);
}
#else
template <class Real>
std::to_chars_result RealToChars(char* first, char* last, Real value, std::chars_format form) {
    return portable::ToChars(first, last, value, form);
}
template <class Real>
std::to_chars_result RealToChars(char* first, char* last, Real value, std::chars_format form, int precision) {
    return portable::ToChars(first, last, static_cast<double>(value), form, precision);
}
template <class Real>
std::from_chars_result RealFromChars(const char* first, const char* last, Real& value) {
    return portable::FromChars(first, last, value);
}
#endif

}  // namespace engine
