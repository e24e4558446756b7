#include "engine/content/ValidationContext.h"

namespace engine {

void ValidationContext::Error(std::string_view field, std::string message) {
    std::string pointer = _pointer;
    if (!field.empty()) {
        pointer += '/';
        pointer += field;
    }
    _context.ErrorAt(std::move(pointer), std::move(message));
}

const Object* ValidationContext::Sample(ObjectId id) const {
    return _context.Objects() && !id.IsNone() ? _context.Objects()->Sample(id) : nullptr;
}

}  // namespace engine
