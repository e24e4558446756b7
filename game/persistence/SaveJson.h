// SaveJson: a save record to its file text and back, driven by the record's
// Fields() list (SaveField.h). Writing goes through JsonTextWriter, reading
// through nlohmann-json. Reading accepts properties in any order, keeps the
// record's defaults for missing ones and ignores extra ones; anything else that
// does not fit the record (wrong JSON, a value of the wrong type, an integer out
// of 32-bit range) is a SaveFormatError naming the JSON pointer of the value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/JsonTextWriter.h"
#include "game/persistence/SaveField.h"

// Text that does not hold the record, or a record that has no text form.
class SaveFormatError : public std::runtime_error {
public:
    SaveFormatError(const std::string& pointer, const std::string& reason)
        : std::runtime_error(pointer.empty() ? reason : pointer + ": " + reason), _pointer(pointer), _reason(reason) {}
    // JSON pointer of the offending value ("" for the whole text), e.g. /Chargers/2/ChargedAmount.
    const std::string& Pointer() const { return _pointer; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _pointer;
    std::string _reason;
};

class SaveJson {
public:
    template <SaveRecord T>
    static std::string Write(const T& record) {
        JsonTextWriter writer;
        WriteValue(writer, record, Path{});
        return writer.Take();
    }

    template <SaveRecord T>
    static T Read(std::string_view text) {
        const nlohmann::json document = Parse(text);
        T record{};
        ReadValue(document, record, Path{});
        return record;
    }

    // A JSON number read as a 32-bit float, exactly as written (see SaveJson.cpp).
    static float ToFloat(double value);

private:
    // Where a value sits, for error messages only; built on the stack as the walk descends.
    struct Path {
        const Path* parent = nullptr;
        const char* name = nullptr;
        std::size_t index = 0;
        std::string Pointer() const;
    };

    static nlohmann::json Parse(std::string_view text);
    [[noreturn]] static void Mismatch(const nlohmann::json& json, const char* expected, const Path& path);

    // --- writing -----------------------------------------------------------
    static void WriteValue(JsonTextWriter& writer, std::int32_t value, const Path&) { writer.Int(value); }
    static void WriteValue(JsonTextWriter& writer, bool value, const Path&) { writer.Bool(value); }
    static void WriteValue(JsonTextWriter& writer, float value, const Path& path);
    static void WriteValue(JsonTextWriter& writer, double value, const Path& path);

    template <class Element>
    static void WriteValue(JsonTextWriter& writer, const std::vector<Element>& list, const Path& path) {
        writer.BeginArray();
        for (std::size_t i = 0; i < list.size(); ++i) WriteValue(writer, list[i], Path{&path, nullptr, i});
        writer.EndArray();
    }

    template <SaveRecord T>
    static void WriteValue(JsonTextWriter& writer, const T& record, const Path& path) {
        writer.BeginObject();
        std::apply(
            [&](const auto&... field) {
                ((writer.Key(field.name), WriteValue(writer, record.*field.member, Path{&path, field.name})), ...);
            },
            T::Fields());
        writer.EndObject();
    }

    // --- reading -----------------------------------------------------------
    static void ReadValue(const nlohmann::json& json, std::int32_t& value, const Path& path);
    static void ReadValue(const nlohmann::json& json, bool& value, const Path& path);
    static void ReadValue(const nlohmann::json& json, float& value, const Path& path);
    static void ReadValue(const nlohmann::json& json, double& value, const Path& path);

    template <class Element>
    static void ReadValue(const nlohmann::json& json, std::vector<Element>& list, const Path& path) {
        if (!json.is_array()) Mismatch(json, "an array", path);
        list.clear();
        list.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) ReadValue(json[i], list.emplace_back(), Path{&path, nullptr, i});
    }

    template <SaveRecord T>
    static void ReadValue(const nlohmann::json& json, T& record, const Path& path) {
        if (!json.is_object()) Mismatch(json, "an object", path);
        std::apply(
            [&](const auto&... field) {
                (ReadField(json, field.name, record.*field.member, Path{&path, field.name}), ...);
            },
            T::Fields());
    }

    // A missing property keeps the record's default.
    template <class Value>
    static void ReadField(const nlohmann::json& object, const char* name, Value& value, const Path& path) {
        const auto found = object.find(name);
        if (found != object.end()) ReadValue(*found, value, path);
    }
};
