// HapticType: the preset pulse kinds the game plays.
#pragma once

enum class HapticType { Selection, Success, MediumImpact, HeavyImpact };
