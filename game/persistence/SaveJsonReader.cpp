/*
 * Turns the parser's events into writes straight into the record's own fields. A key selects a
 * field, the value event that follows asks Next() for the slot to fill, and then Scalar stores
 * into it or Open pushes a frame that Close later pops. _depth counts the open frames of the
 * record, while _skipDepth counts containers open under an unknown property; as long as that is
 * above 0 nothing is stored. Failures leave as exceptions, so the record may be partly filled when
 * one is thrown.
 */
#include "game/persistence/SaveJsonReader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/RealChars.h"

namespace game {

std::string JsonScalar::Describe() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return boolean ? "true" : "false";
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Unsigned:
            return std::to_string(unsignedInteger);
        case Kind::Float:
            return std::string(text);
        case Kind::String:
            return "a string";
    }
    // No enumerator reaches this; it keeps the function from running off its end without a value.
    return "a value";
}

// --- scalars -------------------------------------------------------------------

namespace {

// The stores rely on this never returning: in Float, a default case that came back would go on to
// parse the text of a value that has none.
[[noreturn]] void Expected(const char* expected, const JsonScalar& value, const SaveJsonReader& reader) {
    throw SaveFormatError(reader.Pointer(), std::string("expected ") + expected + ", found " + value.Describe());
}

}  // namespace

// The parser reports whole numbers of 0 and up as Unsigned and negative ones as Integer, so both
// kinds are taken. 3.0 arrives as Float and is refused.
void SaveScalarStores::Int(void* target, const JsonScalar& value, const SaveJsonReader& reader) {
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    const bool integral = value.kind == JsonScalar::Kind::Integer || value.kind == JsonScalar::Kind::Unsigned;
    if (!integral) Expected("a 32-bit integer", value, reader);
    // The unsigned side is compared as unsigned, so a huge value cannot turn negative and slip
    // through. 2147483647 passes, 2147483648 does not. The cast below relies on this check.
    const bool inRange = value.kind == JsonScalar::Kind::Integer
                             ? value.integer >= min && value.integer <= max
                             : value.unsignedInteger <= static_cast<std::uint64_t>(max);
    if (!inRange) throw SaveFormatError(reader.Pointer(), value.Describe() + " is out of 32-bit integer range");
    *static_cast<std::int32_t*>(target) = static_cast<std::int32_t>(
        value.kind == JsonScalar::Kind::Integer ? value.integer : std::int64_t(value.unsignedInteger));
}

// Whole numbers convert from the 64-bit integer in a single rounding; only the Float kind carries
// text and goes on past the switch.
void SaveScalarStores::Float(void* target, const JsonScalar& value, const SaveJsonReader& reader) {
    float& out = *static_cast<float*>(target);
    switch (value.kind) {
        case JsonScalar::Kind::Integer:
            out = static_cast<float>(value.integer);
            return;
        case JsonScalar::Kind::Unsigned:
            out = static_cast<float>(value.unsignedInteger);
            return;
        case JsonScalar::Kind::Float:
            break;
        default:
            Expected("a number", value, reader);
    }
    // From the digits themselves: through a double, some texts would round twice.
    const auto [end, error] = engine::RealFromChars(value.text.data(), value.text.data() + value.text.size(), out);
    // The error alone does not say which end was passed, so the parser's double decides: 1e-60 is
    // below 1 and becomes zero, 1e39 is not and throws.
    if (error == std::errc::result_out_of_range) {
        // Too small for a float reads as zero; too large has no float.
        if (std::fabs(value.number) < 1) {
            // Keeps the sign of the text, so -1e-60 reads as -0.0.
            out = std::signbit(value.number) ? -0.0f : 0.0f;
            return;
        }
        throw SaveFormatError(reader.Pointer(), value.Describe() + " is out of 32-bit float range");
    }
    // The conversion must use up the whole text; stopping early would otherwise store just the
    // leading part as if it were the value.
    if (error != std::errc() || end != value.text.data() + value.text.size())
        throw SaveFormatError(reader.Pointer(), value.Describe() + " is not a number");
}

// The parser's number is already a double, so unlike Float this needs no second look at the
// digits.
void SaveScalarStores::Double(void* target, const JsonScalar& value, const SaveJsonReader& reader) {
    double& out = *static_cast<double*>(target);
    switch (value.kind) {
        case JsonScalar::Kind::Integer:
            out = static_cast<double>(value.integer);
            return;
        case JsonScalar::Kind::Unsigned:
            out = static_cast<double>(value.unsignedInteger);
            return;
        case JsonScalar::Kind::Float:
            out = value.number;
            return;
        default:
            Expected("a number", value, reader);
    }
}

// Just the literals count; 0 and 1 are refused.
void SaveScalarStores::Bool(void* target, const JsonScalar& value, const SaveJsonReader& reader) {
    if (value.kind != JsonScalar::Kind::Bool) Expected("true or false", value, reader);
    *static_cast<bool*>(target) = value.boolean;
}

// --- the reader --------------------------------------------------------------------

namespace {

// Counted from the outermost skipped container: the 64th nested one still opens, the 65th throws.
constexpr int kMaxSkipDepth = 64;

}  // namespace

// An object without properties is accepted and leaves the record at its defaults, since both root
// counters stay 0.
void SaveJsonReader::Read(std::string_view text, SaveSlot root) {
    if (text.empty()) throw SaveFormatError("", "the file is empty");
    SaveJsonReader reader(root);
    // The result can be ignored: each handler returns true or throws, and parse_error throws as
    // well.
    nlohmann::json::sax_parse(text, &reader);
    // Properties, but none of this record's: another file's save (level.dat and
    // progression.dat swapped), not one to read as defaults and overwrite.
    if (reader._rootKnown == 0 && reader._rootUnknown > 0)
        throw SaveFormatError("", "none of its properties belong in this file (another file's save?)");
}

// Call exactly once per value, as inside a list each call adds an element. A null target tells the
// caller to skip the value.
SaveSlot SaveJsonReader::Next() {
    if (_skipDepth > 0) return {};
    // Only one top-level value: the parser itself rejects anything after it.
    if (_depth == 0) return _root;
    Frame& frame = _frames[_depth - 1];
    if (frame.container.ops->shape == SaveValueOps::Shape::List) {
        // Counted before the value is read, so that Pointer() can take count - 1 as the index of
        // the element in hand.
        ++frame.count;
        // Growing the list may move earlier elements, but their frames are closed by now, so no
        // open slot points at them.
        return frame.container.ops->append(frame.container.target);
    }
    return frame.current;
}

// A null for a known property is not treated as missing; it reaches the store, which refuses it.
bool SaveJsonReader::Scalar(const JsonScalar& value) {
    const SaveSlot slot = Next();
    if (!slot.target) return true;
    if (slot.ops->shape != SaveValueOps::Shape::Scalar) Mismatch(slot, value.Describe());
    slot.ops->store(slot.target, value, *this);
    return true;
}

bool SaveJsonReader::start_object(std::size_t) { return Open(SaveValueOps::Shape::Record, "an object"); }
bool SaveJsonReader::start_array(std::size_t) { return Open(SaveValueOps::Shape::List, "an array"); }

bool SaveJsonReader::Open(SaveValueOps::Shape shape, const char* found) {
    const SaveSlot slot = Next();
    if (!slot.target) {
        // An unknown property's object or array, skipped whole; no file the game wrote
        // nests far, so a deep one is damaged, not walked.
        if (++_skipDepth > kMaxSkipDepth) throw SaveFormatError(Pointer(), "nested deeper than any save record");
        return true;
    }
    if (slot.ops->shape != shape) Mismatch(slot, found);
    // Must precede the write into the fixed array of frames. One saved windmill uses three: the
    // root record, the list and the windmill.
    if (_depth == _frames.size()) throw SaveFormatError(Pointer(), "nested deeper than any save record");
    // Drops whatever the list held, so a property that appears twice ends up with the last array
    // and not both joined.
    if (shape == SaveValueOps::Shape::List) slot.ops->clear(slot.target);
    // A fresh Frame also resets the count and field name left there by an earlier container at the
    // same depth.
    _frames[_depth++] = Frame{.container = slot};
    return true;
}

bool SaveJsonReader::key(std::string& name) {
    // Names inside a skipped container must not touch the frame, which still belongs to the record
    // around it.
    if (_skipDepth > 0) return true;
    Frame& frame = _frames[_depth - 1];
    // The lookup sets the name only when it finds a field; without this reset an unknown property
    // would be reported under the previous one's name.
    frame.field = nullptr;
    frame.current = frame.container.ops->field(frame.container.target, name, &frame.field);
    // Only the root's own properties count, for the wrong-file test at the end of Read().
    if (_depth == 1) ++(frame.current.target ? _rootKnown : _rootUnknown);
    return true;
}

// Skipped containers sit inside the record's open ones, so they are the first to close.
bool SaveJsonReader::Close() {
    if (_skipDepth > 0)
        --_skipDepth;
    else
        --_depth;
    return true;
}

bool SaveJsonReader::parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep where and why.
    std::string reason = error.what();
    // Both conditions matter: a message without the tag may still contain "] " further on and has
    // to stay whole.
    if (auto tagEnd = reason.find("] "); reason.starts_with("[json.") && tagEnd != std::string::npos)
        reason.erase(0, tagEnd + 2);
    throw SaveFormatError("", reason);
}

// Walks from the root inwards. For the level of the third windmill the frames give Windmills, 3 -
// 1 and Level, so /Windmills/2/Level. Skipped containers have no frame and add nothing. A list's
// frame needs a count of at least 1, which holds because errors are raised after Next().
std::string SaveJsonReader::Pointer() const {
    std::string pointer;
    for (std::size_t i = 0; i < _depth; ++i) {
        const Frame& frame = _frames[i];
        pointer += '/';
        if (frame.container.ops->shape == SaveValueOps::Shape::List)
            pointer += std::to_string(frame.count - 1);
        else
            pointer += frame.field ? frame.field : "";
    }
    return pointer;
}

// For a value of the wrong shape, such as a number where a list belongs; a scalar of the wrong
// kind is reported by its store.
void SaveJsonReader::Mismatch(const SaveSlot& slot, const std::string& found) const {
    throw SaveFormatError(Pointer(), std::string("expected ") + slot.ops->expected + ", found " + found);
}

}  // namespace game
