/*
 * Stores callbacks as either a function or a target with a method name, and runs them in the order
 * added. Names are looked up at each invocation, not when added.
 */
#include "engine/core/CallbackList.h"

#include <stdexcept>

#include "engine/core/TypeRegistry.h"

namespace engine {

void CallbackList::Add(Object& target, std::string method) {
    _entries.push_back({Ref<Object>(target), std::move(method), {}});
}

void CallbackList::Add(Ref<Object> target, std::string method) { _entries.push_back({target, std::move(method), {}}); }

void CallbackList::Add(std::function<void()> function) { _entries.push_back({{}, {}, std::move(function)}); }

void CallbackList::Invoke() const {
    // A callback may change this list; call what it held when invoked.
    auto entries = _entries;
    for (const Entry& e : entries) {
        // A stored function wins; its entry has no target or method to look up.
        if (e.function) {
            e.function();
            continue;
        }
        Object* target = e.target.Get();
        // A target that no longer resolves is skipped, and later entries still run.
        if (!target) continue;
        auto* method = TypeRegistry::Global().FindMethod(*target, e.method);
        // Throwing here leaves the remaining entries uncalled.
        if (!method) {
            const TypeInfo* type = TypeRegistry::Global().TypeOf(*target);
            throw std::runtime_error("callback: type " + (type ? type->name : std::string(typeid(*target).name())) +
                                     " has no method '" + e.method + "'");
        }
        (*method)(*target);
    }
}

}  // namespace engine
