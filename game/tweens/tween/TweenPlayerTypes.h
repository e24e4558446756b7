// Registers the tween player's types for authored content: the tween engine's kinds,
// the selective vectors, the player's enumerations and entry records, the eight tween
// assets and the DOPlayer component. Safe to call more than once.
#pragma once

namespace game {

void DescribeTweenPlayerTypes();

}  // namespace game
