// SaveJsonReader: reads JSON text straight into a save record, event by event
// (nlohmann-json's SAX parser), without building a document first: the file's
// load stays a few microseconds and floats are read from their own text, so a
// 32-bit float never rounds twice on its way through a double.
//
// Each C++ type the records use has a table of how to fill it (SaveValueOps):
// a scalar stores one value, a list appends elements, a record finds its field
// by name in its Fields() list. The reader keeps a small stack of the open
// lists and records. Properties may come in any order; missing ones keep their
// defaults; unknown ones, whatever they hold, are skipped. Anything else that
// does not fit is a SaveFormatError with the JSON pointer of the value.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/SaveField.h"
#include "game/persistence/SaveFormatError.h"

namespace game {

struct SaveValueOps;
class SaveJsonReader;

// A value the reader is to fill, and how.
struct SaveSlot {
    void* target = nullptr;
    const SaveValueOps* ops = nullptr;
};

// One scalar as the parser reports it; `text` holds a float's own digits.
struct JsonScalar {
    enum class Kind { Null, Bool, Integer, Unsigned, Float, String };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double number = 0;
    std::string_view text = {};

    // As an error message shows it: numbers and literals as written, strings by kind.
    std::string Describe() const;
};

struct SaveValueOps {
    enum class Shape { Scalar, List, Record } shape;
    // What the value must be, for error messages: "a 32-bit integer".
    const char* expected;
    // Scalars: store the value, or throw SaveFormatError at `reader.Pointer()`.
    void (*store)(void* target, const JsonScalar& value, const SaveJsonReader& reader) = nullptr;
    // Lists.
    void (*clear)(void* list) = nullptr;
    SaveSlot (*append)(void* list) = nullptr;
    // Records: the slot of the field named `key` (target null when there is none) and its name.
    SaveSlot (*field)(void* record, std::string_view key, const char** name) = nullptr;
};

template <class T>
struct SaveValue;

template <class T>
SaveSlot SlotOf(T& value) {
    return {&value, &SaveValue<T>::ops};
}

struct SaveScalarStores {
    static void Int(void* target, const JsonScalar& value, const SaveJsonReader& reader);
    static void Float(void* target, const JsonScalar& value, const SaveJsonReader& reader);
    static void Double(void* target, const JsonScalar& value, const SaveJsonReader& reader);
    static void Bool(void* target, const JsonScalar& value, const SaveJsonReader& reader);
};

template <>
struct SaveValue<std::int32_t> {
    static constexpr SaveValueOps ops{SaveValueOps::Shape::Scalar, "a 32-bit integer", &SaveScalarStores::Int};
};
template <>
struct SaveValue<float> {
    static constexpr SaveValueOps ops{SaveValueOps::Shape::Scalar, "a number", &SaveScalarStores::Float};
};
template <>
struct SaveValue<double> {
    static constexpr SaveValueOps ops{SaveValueOps::Shape::Scalar, "a number", &SaveScalarStores::Double};
};
template <>
struct SaveValue<bool> {
    static constexpr SaveValueOps ops{SaveValueOps::Shape::Scalar, "true or false", &SaveScalarStores::Bool};
};

template <class Element>
struct SaveValue<std::vector<Element>> {
    static void Clear(void* list) { static_cast<std::vector<Element>*>(list)->clear(); }
    static SaveSlot Append(void* list) { return SlotOf(static_cast<std::vector<Element>*>(list)->emplace_back()); }
    static constexpr SaveValueOps ops{SaveValueOps::Shape::List, "an array", nullptr, &Clear, &Append};
};

template <SaveRecord T>
struct SaveValue<T> {
    static SaveSlot Field(void* target, std::string_view key, const char** name) {
        T& record = *static_cast<T*>(target);
        SaveSlot slot;
        std::apply(
            [&](const auto&... field) {
                (void)((key == field.name ? (slot = SlotOf(record.*field.member), *name = field.name, true) : false) ||
                       ...);
            },
            T::Fields());
        return slot;
    }
    static constexpr SaveValueOps ops{SaveValueOps::Shape::Record, "an object", nullptr, nullptr, nullptr, &Field};
};

class SaveJsonReader {
public:
    // Fills `root` (a record) from `text`; SaveFormatError when the text does not hold it.
    static void Read(std::string_view text, SaveSlot root);

    // --- nlohmann-json's SAX events ----------------------------------------
    bool null() { return Scalar({.kind = JsonScalar::Kind::Null}); }
    bool boolean(bool value) { return Scalar({.kind = JsonScalar::Kind::Bool, .boolean = value}); }
    bool number_integer(std::int64_t value) { return Scalar({.kind = JsonScalar::Kind::Integer, .integer = value}); }
    bool number_unsigned(std::uint64_t value) {
        return Scalar({.kind = JsonScalar::Kind::Unsigned, .unsignedInteger = value});
    }
    bool number_float(double value, const std::string& text) {
        return Scalar({.kind = JsonScalar::Kind::Float, .number = value, .text = text});
    }
    bool string(std::string&) { return Scalar({.kind = JsonScalar::Kind::String}); }
    bool binary(nlohmann::json::binary_t&) { return Scalar({.kind = JsonScalar::Kind::String}); }
    bool start_object(std::size_t);
    bool key(std::string& name);
    bool end_object() { return Close(); }
    bool start_array(std::size_t);
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::json::exception& error);

    // JSON pointer of the value being read, for error messages.
    std::string Pointer() const;

private:
    explicit SaveJsonReader(SaveSlot root) : _root(root) {}

    // An open list or record, and where the reader is inside it.
    struct Frame {
        SaveSlot container = {};
        SaveSlot current = {};        // record: the field the last key named (none: skip its value)
        const char* field = nullptr;  // record: that field's name
        std::size_t count = 0;        // list: elements so far
    };

    // The slot the next value fills; target null when the value is to be skipped.
    SaveSlot Next();
    bool Scalar(const JsonScalar& value);
    bool Open(SaveValueOps::Shape shape, const char* found);
    bool Close();
    [[noreturn]] void Mismatch(const SaveSlot& slot, const std::string& found) const;

    SaveSlot _root;
    std::array<Frame, 8> _frames{};
    std::size_t _depth = 0;
    int _skipDepth = 0;
    // The root record's properties: its own, and others.
    int _rootKnown = 0;
    int _rootUnknown = 0;
};

}  // namespace game
