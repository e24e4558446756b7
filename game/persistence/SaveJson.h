// SaveJson: a save record to its file text and back, driven by the record's
// Fields() list (SaveField.h), so both directions use the same names in the same
// order. Writing goes through JsonTextWriter, reading through SaveJsonReader.
// Reading accepts properties in any order, keeps the record's defaults for
// missing ones and ignores extra ones; anything else that does not fit the
// record is a SaveFormatError naming the JSON pointer of the value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/persistence/JsonTextWriter.h"
#include "game/persistence/SaveField.h"
#include "game/persistence/SaveFormatError.h"
#include "game/persistence/SaveJsonReader.h"

namespace game {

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
        T record{};
        SaveJsonReader::Read(text, SlotOf(record));
        return record;
    }

private:
    // Where a value sits, for error messages only; built on the stack as the walk descends.
    struct Path {
        const Path* parent = nullptr;
        const char* name = nullptr;
        std::size_t index = 0;
        std::string Pointer() const;
    };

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
};

}  // namespace game
