// RegistryError: how the game's two registries (controllers and screens) fail.
// Each message names the registry and the type concerned.
#pragma once
#include <stdexcept>
#include <string>

namespace game {

class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A second entry of the same concrete type was added.
class DuplicateKeyError : public RegistryError {
public:
    using RegistryError::RegistryError;
};

// A lookup named a type that is not registered (keys are exact concrete types).
class KeyNotFoundError : public RegistryError {
public:
    using RegistryError::RegistryError;
};

// An authored list has an entry that names nothing (never set, or destroyed).
class EmptyEntryError : public RegistryError {
public:
    using RegistryError::RegistryError;
};

// A lookup came before any registry instance existed.
class NoInstanceError : public RegistryError {
public:
    using RegistryError::RegistryError;
};

}  // namespace game
