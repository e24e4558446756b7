// NameHash: turns a name (an animation parameter, a state, a material property) into the
// integer id the game computes once and then passes around. The same name always gives the
// same id, in every run and on every thread. Names seen are remembered so that messages can
// say "AtmosphereBlend" instead of a number; two names with the same id are refused.
#pragma once
#include <string>
#include <string_view>

namespace engine {

// FNV-1a over the name's bytes, as a signed 32-bit id. Throws std::logic_error when a
// different name already has that id.
int HashName(std::string_view name);

// The name that gave `id`, or "#<id>" for an id no name has produced.
std::string NameOfHash(int id);

}  // namespace engine
