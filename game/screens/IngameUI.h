// IngameUI: the heads-up screen of a level. Only the two operations the entity
// controller calls are here for now, as no-ops: the full screen (level number, currency
// and the buy buttons) replaces this declaration.
// Depends on: BaseUI.
#pragma once
#include "game/frame/BaseUI.h"

class IngameUI : public BaseUI {
public:
    // A windmill left the board: the windmill button is usable again, with its price.
    virtual void EnableWindmillButton() {}
    // Every windmill point is taken: the windmill button goes out of use.
    virtual void DisableWindmillButton() {}
};
