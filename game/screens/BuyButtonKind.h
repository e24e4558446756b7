// BuyButtonKind: which of the HUD's purchase buttons is meant.
#pragma once

namespace game {

enum class BuyButtonKind { Windmill, Income, Stage };

}  // namespace game
