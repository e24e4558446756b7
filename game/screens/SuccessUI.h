// SuccessUI: the screen shown when a level is won. Its content and controls (the one
// that calls RestartLevel for the next level) are authored; it only shows and hides.
// Depends on: BaseUI, EventManager.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

class SuccessUI : public BaseUI {
public:
    static void Describe(engine::TypeBuilder<SuccessUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnLevelLoaded() { Hide(); }
    void OnLevelSuccess() { Show(); }
};
