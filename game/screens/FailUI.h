// FailUI: the screen shown when a level is lost. The game has no losing rule, so only
// whoever raises LevelFailEvent (a debug console) ever brings it up.
// Depends on: BaseUI, EventManager.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

namespace game {

class FailUI : public BaseUI {
public:
    static void Describe(engine::TypeBuilder<FailUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnLevelLoaded() { Hide(); }
    void OnLevelFail() { Show(); }
};

}  // namespace game
