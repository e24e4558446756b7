// The save files' number forms come from std::to_chars, whose plain overloads
// give the shortest text that reads back to the same float or double.
#include "game/persistence/JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

template <class Real>
void AppendReal(std::string& out, Real value) {
    if (!std::isfinite(value)) throw std::domain_error("JSON has no form for " + std::to_string(value));
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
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
