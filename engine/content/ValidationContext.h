// ValidationContext: what a type's own rule (TypeBuilder::Validate) sees. It reports
// problems at a field of the record being checked, and inside templates and scenes it
// can look at the parsed component that a reference names.
//
//   .Validate([](const ChargerSettings& s, engine::ValidationContext& v) {
//       for (std::size_t i = 0; i < s.ChargerCapacities.size(); ++i)
//           if (s.ChargerCapacities[i] <= 0) v.Error("ChargerCapacities/" + std::to_string(i), "must be positive");
//   })
#pragma once
#include <string>
#include <string_view>

#include "engine/content/ReadContext.h"
#include "engine/core/Ref.h"

namespace engine {

class ValidationContext {
public:
    ValidationContext(ReadContext& context, std::string pointer) : _context(context), _pointer(std::move(pointer)) {}

    // `field` is a JSON pointer relative to the record: "_capacity", "Chargers/2"; empty
    // for the record itself.
    void Error(std::string_view field, std::string message);
    // The checks the engine makes again when the value is used, so content fails here first.
    // A length of time in seconds: 0 or more.
    void RequireSeconds(std::string_view field, double seconds);

    // The parsed component a reference names; null for none, scene objects, transforms,
    // and outside templates and scenes.
    template <class T>
    const T* Resolve(const Ref<T>& ref) const {
        return dynamic_cast<const T*>(Sample(ref.Id()));
    }

    // Inside templates and scenes: the file's scene objects, for a rule that looks at what
    // lies around the component it checks (Prototype::ObjectOf, Find); null elsewhere.
    const Prototype* Objects() const;
    // The object of Objects() a reference names (the object, its transform or a component
    // of it); -1 for none and outside templates and scenes.
    template <class T>
    int ObjectOf(const Ref<T>& ref) const {
        return ObjectOfId(ref.Id());
    }
    // True inside a scene, whose objects are shown as they are; a template's copies go
    // under whatever parent asks for one.
    bool InScene() const { return _context.Objects() && _context.Objects()->IsScene(); }

    const std::string& File() const { return _context.File(); }
    const std::string& Pointer() const { return _pointer; }

private:
    const Object* Sample(ObjectId id) const;
    int ObjectOfId(ObjectId id) const;

    ReadContext& _context;
    std::string _pointer;
};

}  // namespace engine
