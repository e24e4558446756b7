/*
 * Looks a type up by its registered name first and demangles only when the registry has none.
 */
#include "game/frame/TypeName.h"

#include <cxxabi.h>  // abi::__cxa_demangle

#include <cstdlib>
#include <memory>

#include "engine/core/TypeRegistry.h"

namespace game {

std::string TypeName(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(type)) return info->name;
    int status = 0;
    // __cxa_demangle allocates the buffer with malloc, hence std::free; on failure the raw
    // type.name() is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace game
