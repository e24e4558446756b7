// JsonTextWriter: compact JSON text, written the way the save files need it. No
// spaces or line breaks; integers plain; floats and doubles in the shortest form
// that reads back to the same value of their own width, always with a decimal
// point (40 -> 40.0, 1e+20 -> 1.0e+20). Plain UTF-8, no byte-order mark.
// Keys are the records' own field names: plain ASCII, nothing to escape.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class JsonTextWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Names the next value inside an object.
    void Key(std::string_view name);

    void Int(std::int32_t value);
    // Non-finite values have no JSON form: std::domain_error.
    void Float(float value);
    void Double(double value);
    void Bool(bool value);

    const std::string& Text() const { return _text; }
    std::string Take() { return std::move(_text); }

    // The number forms on their own, for the tests and for callers composing text.
    static void AppendFloat(std::string& out, float value);
    static void AppendDouble(std::string& out, double value);

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string _text;
    // One bit per nesting depth: that container already holds an item, so the next needs a comma.
    std::uint64_t _hasItem = 0;
    int _depth = 0;
    bool _afterKey = false;
};

}  // namespace game
