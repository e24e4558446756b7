// SaveNoticeUI: a small banner above the buy buttons that tells the player what happened
// to the saves: "Progress could not be saved: <reason>" while a write fails (until a later
// save lands), and, for a while after the start, "Your saved game could not be read and was
// kept as <copy>" when a damaged save was set aside. It reads the world's SaveStatus every
// frame and touches its labels only when that changed. It is built in code on a canvas of
// its own, drawn above the HUD in the HUD's colours, and lives across scene loads.
// Depends on: engine/io (SaveStatus), engine/ui (Canvas, Panel, RectTransform), engine/text.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class TextLabel;
class World;
}  // namespace engine

namespace game {

class SaveNoticeUI : public engine::Behaviour {
public:
    // Real seconds the set-aside notice stays after the start.
    static constexpr double NoticeSeconds = 12;

    // The banner's object tree, made once per world.
    static SaveNoticeUI& Create(engine::World& world);

    // What the banner says now; empty while it is hidden.
    const std::string& Shown() const { return _shown; }

    static std::string FailureText(const std::string& reason);
    static std::string SetAsideText(const std::vector<std::string>& copies);

protected:
    void Update() override;

private:
    std::string WantedText() const;

    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::TextLabel> _label;
    std::string _shown;
};

}  // namespace game
