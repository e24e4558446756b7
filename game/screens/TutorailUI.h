// TutorailUI: the tutorial overlay, shown while a level is played and hidden when it
// ends. Its hands and arrows are authored.
// Depends on: BaseUI, EventManager.
#pragma once
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseUI.h"

class TutorailUI : public BaseUI {
public:
    static void Describe(engine::TypeBuilder<TutorailUI>& type);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    void OnLevelLoaded() { Show(); }
    void OnLevelSuccess() { Hide(); }
    void OnLevelFail() { Hide(); }
};
