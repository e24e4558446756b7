// SaveFormatError: text that does not hold a save record, or a record that has
// no text form. It names the JSON pointer of the value at fault.
#pragma once
#include <stdexcept>
#include <string>

namespace game {

class SaveFormatError : public std::runtime_error {
public:
    SaveFormatError(const std::string& pointer, const std::string& reason)
        : std::runtime_error(pointer.empty() ? reason : pointer + ": " + reason), _pointer(pointer), _reason(reason) {}
    // "" for the text as a whole, else e.g. /Chargers/2/ChargedAmount.
    const std::string& Pointer() const { return _pointer; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _pointer;
    std::string _reason;
};

}  // namespace game
