// HapticType: the preset pulse kinds the game plays.
#pragma once

namespace game {

enum class HapticType { Selection, Success, MediumImpact, HeavyImpact };

}  // namespace game
