#include "game/persistence/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// How a mismatching value is shown: numbers and literals as written, containers by kind.
std::string Describe(const nlohmann::json& json) {
    if (json.is_string()) return "a string";
    if (json.is_array()) return "an array";
    if (json.is_object()) return "an object";
    return json.dump();
}

}  // namespace

std::string SaveJson::Path::Pointer() const {
    if (!parent) return "";
    return parent->Pointer() + "/" + (name ? std::string(name) : std::to_string(index));
}

nlohmann::json SaveJson::Parse(std::string_view text) {
    if (text.empty()) throw SaveFormatError("", "the file is empty");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep where and why.
        std::string reason = e.what();
        if (auto tagEnd = reason.find("] "); reason.starts_with("[json.") && tagEnd != std::string::npos)
            reason.erase(0, tagEnd + 2);
        throw SaveFormatError("", reason);
    }
}

void SaveJson::Mismatch(const nlohmann::json& json, const char* expected, const Path& path) {
    throw SaveFormatError(path.Pointer(), std::string("expected ") + expected + ", found " + Describe(json));
}

void SaveJson::WriteValue(JsonTextWriter& writer, float value, const Path& path) {
    // JSON has no NaN or infinity; writing one would leave a file that reads back as damaged.
    if (!std::isfinite(value)) throw SaveFormatError(path.Pointer(), std::to_string(value) + " has no JSON form");
    writer.Float(value);
}

void SaveJson::WriteValue(JsonTextWriter& writer, double value, const Path& path) {
    if (!std::isfinite(value)) throw SaveFormatError(path.Pointer(), std::to_string(value) + " has no JSON form");
    writer.Double(value);
}

void SaveJson::ReadValue(const nlohmann::json& json, std::int32_t& value, const Path& path) {
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(max))
            throw SaveFormatError(path.Pointer(), json.dump() + " is out of 32-bit integer range");
        value = static_cast<std::int32_t>(number);
    } else if (json.is_number_integer()) {
        const auto number = json.get<std::int64_t>();
        if (number < min || number > max)
            throw SaveFormatError(path.Pointer(), json.dump() + " is out of 32-bit integer range");
        value = static_cast<std::int32_t>(number);
    } else {
        Mismatch(json, "a 32-bit integer", path);
    }
}

void SaveJson::ReadValue(const nlohmann::json& json, bool& value, const Path& path) {
    if (!json.is_boolean()) Mismatch(json, "true or false", path);
    value = json.get<bool>();
}

void SaveJson::ReadValue(const nlohmann::json& json, float& value, const Path& path) {
    if (json.is_number_integer()) {
        value = json.is_number_unsigned() ? static_cast<float>(json.get<std::uint64_t>())
                                          : static_cast<float>(json.get<std::int64_t>());
        return;
    }
    if (!json.is_number_float()) Mismatch(json, "a number", path);
    const double number = json.get<double>();
    // Values up to half a step above the largest float still round to it; beyond that there is no float.
    constexpr double limit = std::numeric_limits<float>::max() + 0x1p103;
    if (!(std::fabs(number) < limit)) throw SaveFormatError(path.Pointer(), json.dump() + " is out of 32-bit float range");
    value = ToFloat(number);
}

void SaveJson::ReadValue(const nlohmann::json& json, double& value, const Path& path) {
    if (!json.is_number()) Mismatch(json, "a number", path);
    value = json.get<double>();
}

// The parser gives a double, and going decimal -> double -> float rounds twice.
// That picks the wrong float only when the double lands exactly halfway between
// two floats (7.038531e-26 is such a text). Then the float we wrote is the one of
// the two whose shortest text reads as this same double.
float SaveJson::ToFloat(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::fabs(value) > largest) return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    const float nearest = static_cast<float>(value);
    if (static_cast<double>(nearest) == value) return nearest;
    const float other = std::nextafter(nearest, value > nearest ? std::numeric_limits<float>::infinity()
                                                                : -std::numeric_limits<float>::infinity());
    const bool halfway = (static_cast<double>(nearest) + static_cast<double>(other)) / 2 == value;
    if (!halfway) return nearest;
    for (float candidate : {nearest, other}) {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, candidate).ptr;
        double readBack = 0;
        std::from_chars(buffer, end, readBack);
        if (readBack == value) return candidate;
    }
    return nearest;
}
