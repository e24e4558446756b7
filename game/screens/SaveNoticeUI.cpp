/*
 * Builds a banner in code and keeps its text in step with the world's save status. Each update
 * works out the wanted text and compares it with the text last shown; only a difference leads on
 * to visibility, label, height and colour. An empty text stands for a hidden banner, and that rule
 * ties WantedText, Update and the starting state together.
 */
#include "game/screens/SaveNoticeUI.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/SaveStatus.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The HUD's own: its canvas scaling, the top bar's panel colour, its text colours.
constexpr glm::vec2 ReferenceResolution{900, 720};
constexpr engine::Color PanelColour{0.08f, 0.12f, 0.2f, 0.85f};
constexpr engine::Color WarningColour{1.0f, 0.86f, 0.3f, 1.0f};
constexpr engine::Color NoticeColour{1.0f, 1.0f, 1.0f, 0.95f};
// Above the buy buttons (which end 142 units up) and the tutorial's "TAP HERE" over them
// (to 214), clear of the top bar and the tip.
constexpr float BannerBottom = 226;
constexpr float BannerWidth = 820;
constexpr float TextSize = 20;
constexpr float LineHeight = 24;
constexpr float Padding = 10;

// Anchors on opposite corners with a zero sizeDelta make the rectangle exactly as large as its
// parent, so the text follows when Update changes the banner's height.
engine::RectTransform& Stretch(engine::GameObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return rect;
}

}  // namespace

SaveNoticeUI& SaveNoticeUI::Create(engine::World& world) {
    engine::GameObject& root = world.CreateGameObject("SaveNotice");
    world.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.referenceResolution = ReferenceResolution;
    canvas.screenMatchMode = engine::CanvasScreenMatchMode::Expand;
    canvas.sortingOrder = 100;

    engine::GameObject& banner = world.CreateGameObject("Banner", &root.GetTransform());
    auto& rect = banner.AddComponent<engine::RectTransform>();
    // Anchor and pivot both sit at the bottom centre, so the lower edge stays at BannerBottom and
    // extra lines grow upwards, away from the buttons.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.anchoredPosition = {0, BannerBottom};
    rect.sizeDelta = {BannerWidth, LineHeight + 2 * Padding};
    auto& panel = banner.AddComponent<engine::Panel>();
    panel.color = PanelColour;
    panel.raycastTarget = false;  // the board and buttons under it still take fingers

    engine::GameObject& text = world.CreateGameObject("Text", &banner.GetTransform());
    Stretch(text);
    auto& label = text.AddComponent<engine::TextLabel>();
    label.size = TextSize;
    label.alignment = engine::TextAlignment::Center;

    // The component goes on the root and not on the banner, because the banner is switched off
    // while there is nothing to say and the updates must go on.
    auto& notice = root.AddComponent<SaveNoticeUI>();
    notice._banner = &banner;
    notice._label = &label;
    // Must agree with the empty _shown at the start: Update returns early when the wanted text is
    // empty too, so a banner left on here would stay up blank.
    banner.SetActive(false);
    return notice;
}

std::string SaveNoticeUI::FailureText(const std::string& reason) { return "Progress could not be saved: " + reason; }

std::string SaveNoticeUI::SetAsideText(const std::vector<std::string>& copies) {
    // A copy a line: two names side by side run wider than the banner.
    std::string text = "Your saved game could not be read and was kept as";
    for (const std::string& copy : copies) text += "\n" + copy;
    return text;
}

// A failing write comes before the set-aside notice. If the failure clears while the start-up
// period still runs, the set-aside notice comes back; after that period the text is empty and the
// banner hides.
std::string SaveNoticeUI::WantedText() const {
    const auto* status = GetWorld().TryGet<engine::SaveStatus>();
    if (!status) return {};
    if (status->HasFailure()) return FailureText(status->FailureReason());
    if (!status->SetAsideCopies().empty() && GetWorld().GetTime().RealtimeAsDouble() < NoticeSeconds)
        return SetAsideText(status->SetAsideCopies());
    return {};
}

void SaveNoticeUI::Update() {
    const std::string wanted = WantedText();
    if (wanted == _shown) return;
    _shown = wanted;
    engine::GameObject* banner = _banner.Get();
    engine::TextLabel* label = _label.Get();
    if (!banner || !label) return;
    banner->SetActive(!wanted.empty());
    label->SetText(wanted);
    // Two set-aside copies make two line breaks and so three lines: 3 * 24 + 2 * 10 = 92 units
    // high. An empty text counts as one line, which does not matter because the banner is off.
    const auto lines = static_cast<float>(1 + std::count(wanted.begin(), wanted.end(), '\n'));
    if (auto* rect = banner->GetComponent<engine::RectTransform>())
        rect->sizeDelta.y = lines * LineHeight + 2 * Padding;
    const auto* status = GetWorld().TryGet<engine::SaveStatus>();
    // The text alone does not say which kind of notice it is, so the colour is chosen from the
    // status again.
    label->color = status && status->HasFailure() ? WarningColour : NoticeColour;
}

}  // namespace game
