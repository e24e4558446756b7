// TypeName: a readable name of a C++ type for error messages: the name it is
// registered under in the engine's type registry, else its demangled name.
#pragma once
#include <string>
#include <typeindex>

namespace game {

std::string TypeName(std::type_index type);

}  // namespace game
