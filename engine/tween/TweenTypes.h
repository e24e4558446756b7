// The tween engine's kinds as authored content names them (eases, loop types, rotate
// modes, axis constraints, path types and modes). Safe to call more than once.
#pragma once

namespace engine {

void DescribeTweenTypes();

}  // namespace engine
