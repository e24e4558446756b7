/*
 * Passes a rule's findings to the read context as errors, and answers its lookups from that
 * context's object scope. With no scope, lookups give null or -1.
 */
#include "engine/content/ValidationContext.h"

#include <fmt/format.h>

#include "engine/content/Prototype.h"

namespace engine {

void ValidationContext::Error(std::string_view field, std::string message) {
    std::string pointer = _pointer;
    // Record pointer "/a" with field "Chargers/2" gives "/a/Chargers/2"; an empty field adds no
    // trailing slash.
    if (!field.empty()) {
        pointer += '/';
        pointer += field;
    }
    _context.ErrorAt(std::move(pointer), std::move(message));
}

void ValidationContext::RequireSeconds(std::string_view field, double seconds) {
    // Negated so that NaN, for which every comparison is false, is reported too.
    if (!(seconds >= 0)) Error(field, fmt::format("{} is not a length of time (0 or more seconds)", seconds));
}

const Prototype* ValidationContext::Objects() const {
    return _context.Objects() ? &_context.Objects()->Parsed() : nullptr;
}

int ValidationContext::ObjectOfId(ObjectId id) const {
    const Prototype* objects = Objects();
    return objects && !id.IsNone() ? objects->ObjectOfNode(id.index) : -1;
}

const Object* ValidationContext::Sample(ObjectId id) const {
    return _context.Objects() && !id.IsNone() ? _context.Objects()->Sample(id) : nullptr;
}

}  // namespace engine
