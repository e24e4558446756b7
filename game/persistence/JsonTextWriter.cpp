// The save files' number forms come from std::to_chars (through engine::RealToChars, so
// the browser build writes the same): the shortest digits that read back to the same float
// or double. Plain decimal notation is kept over the range a save holds (so a whole-second
// time reads 1712000000.0, not 1.712e+09); only very large or very small magnitudes use the
// exponent form.
#include "game/persistence/JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/RealChars.h"

namespace game {

namespace {

// Below this magnitude (and above 1e-5) numbers are written in plain decimal notation.
template <class Real>
constexpr Real PlainLimit = Real(1e15);

template <class Real>
void AppendReal(std::string& out, Real value) {
    if (!std::isfinite(value)) throw std::domain_error("JSON has no form for " + std::to_string(value));
    char buffer[64];
    const Real magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= Real(1e-5) && magnitude < PlainLimit<Real>);
    const auto [end, error] =
        plain ? engine::RealToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : engine::RealToChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc()) throw std::logic_error("number too long for its buffer");
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    // Keep a decimal point in every form, the exponent form included: 40 -> 40.0, 1e+20 -> 1.0e+20.
    const std::size_t exponent = text.find('e');
    const std::string_view digits = text.substr(0, exponent);
    out += digits;
    if (digits.find('.') == std::string_view::npos) out += ".0";
    if (exponent != std::string_view::npos) out += text.substr(exponent);
}

}  // namespace

void JsonTextWriter::AppendFloat(std::string& out, float value) { AppendReal(out, value); }
void JsonTextWriter::AppendDouble(std::string& out, double value) { AppendReal(out, value); }

void JsonTextWriter::Key(std::string_view name) {
    BeforeValue();
    _text += '"';
    _text += name;
    _text += "\":";
    _afterKey = true;
}

void JsonTextWriter::Int(std::int32_t value) {
    BeforeValue();
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    _text.append(buffer, end);
}

void JsonTextWriter::Float(float value) {
    BeforeValue();
    AppendFloat(_text, value);
}

void JsonTextWriter::Double(double value) {
    BeforeValue();
    AppendDouble(_text, value);
}

void JsonTextWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void JsonTextWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_depth == 0) return;
    const std::uint64_t bit = std::uint64_t{1} << (_depth - 1);
    if (_hasItem & bit) _text += ',';
    _hasItem |= bit;
}

void JsonTextWriter::Open(char bracket) {
    BeforeValue();
    if (_depth == 64) throw std::length_error("JSON nested deeper than 64 levels");
    _text += bracket;
    ++_depth;
    _hasItem &= ~(std::uint64_t{1} << (_depth - 1));
}

void JsonTextWriter::Close(char bracket) {
    if (_depth == 0) throw std::logic_error(std::string("JSON close '") + bracket + "' without an open bracket");
    --_depth;
    _text += bracket;
}

}  // namespace game
