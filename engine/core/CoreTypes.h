// The core's own types in the type registry (Component, Behaviour, Transform), so that
// the types of later layers can name them as their bases. Safe to call more than once.
#pragma once

namespace engine {

void DescribeCoreTypes();

}  // namespace engine
