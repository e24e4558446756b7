#include "app/ReloadOverlay.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/render/UiRenderer.h"
#include "platform/text/GlyphQuadBuilder.h"

namespace app {

void ReloadOverlay::Draw(const std::vector<std::string>& problems, platform::UiRenderer& ui,
                         platform::GlyphQuadBuilder& text, glm::ivec2 viewport) {
    if (problems.empty()) return;
    const glm::vec2 size(viewport);
    const int fontSize = std::max(13, static_cast<int>(std::min(size.y, size.x * 1.4f) * 0.024f));
    const int titleSize = fontSize + fontSize / 3;
    const float line = fontSize * 1.35f, margin = std::max(12.0f, size.x * 0.03f), pad = fontSize * 0.9f;
    const float width = size.x - 2 * margin, textWidth = width - 2 * pad;

    const platform::TextStyle title{.size = titleSize, .weight = platform::FontWeight::Bold, .colour = {1, 0.86f, 0.5f, 1}};
    const platform::TextStyle body{.size = fontSize, .colour = {0.95f, 0.95f, 0.97f, 1}};
    const platform::TextStyle note{.size = fontSize, .colour = {0.72f, 0.78f, 0.86f, 1}};
    const auto fits = [&](const std::string& s) { return text.Measure("    " + s, body).x <= textWidth; };

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < problems.size() && i < kMaxShown; ++i) {
        // A problem's own lines after its first are set in, so each problem reads as one.
        const auto wrapped = Wrap(problems[i], fits);
        for (std::size_t k = 0; k < wrapped.size(); ++k) lines.push_back((k == 0 ? "" : "    ") + wrapped[k]);
    }
    std::string more;
    if (problems.size() > kMaxShown) more = fmt::format("and {} more: see the terminal", problems.size() - kMaxShown);
    const std::string heading = problems.size() == 1 ? "The content has an error" : fmt::format("The content has {} errors", problems.size());
    const std::string footer = "Still playing the last good version. Save a fix and it loads at once.";

    const float height = pad * 2 + titleSize * 1.5f + line * static_cast<float>(lines.size() + (more.empty() ? 0 : 1)) +
                         line * 1.4f;
    // Under the HUD's top row, over the board: seen, yet the buttons at the bottom stay free.
    const float top = size.y - std::max(margin, size.y * 0.16f);
    const glm::vec2 min{margin, top - height};
    ui.DrawRect(min, {width, height}, {0.08f, 0.06f, 0.1f, 0.9f});
    ui.DrawFrame(min, {width, height}, 3, {0.95f, 0.55f, 0.25f, 1});

    float y = top - pad;
    ui.DrawText(text.Build(heading, {min.x + pad, y}, title));
    y -= titleSize * 1.5f;
    for (const std::string& l : lines) {
        ui.DrawText(text.Build(l, {min.x + pad, y}, body));
        y -= line;
    }
    if (!more.empty()) {
        ui.DrawText(text.Build(more, {min.x + pad, y}, note));
        y -= line;
    }
    ui.DrawText(text.Build(footer, {min.x + pad, y - line * 0.4f}, note));
}

}  // namespace app
