// BuyButtonKind: which of the HUD's purchase buttons is meant.
#pragma once

enum class BuyButtonKind { Windmill, Income, Stage };
