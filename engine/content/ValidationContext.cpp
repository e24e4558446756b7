#include "engine/content/ValidationContext.h"

#include <fmt/format.h>

namespace engine {

void ValidationContext::Error(std::string_view field, std::string message) {
    std::string pointer = _pointer;
    if (!field.empty()) {
        pointer += '/';
        pointer += field;
    }
    _context.ErrorAt(std::move(pointer), std::move(message));
}

void ValidationContext::RequireSeconds(std::string_view field, double seconds) {
    if (!(seconds >= 0)) Error(field, fmt::format("{} is not a length of time (0 or more seconds)", seconds));
}

const Object* ValidationContext::Sample(ObjectId id) const {
    return _context.Objects() && !id.IsNone() ? _context.Objects()->Sample(id) : nullptr;
}

}  // namespace engine
