/*
 * Draws the error panel in one pass: it sizes the type from the viewport, wraps the texts to the
 * panel's width, adds up the height from the wrapped rows, then draws the box and the rows from
 * the top down. Wrapping must come first, since the height depends on how many rows it yields. No
 * state is kept, so the layout is worked out anew at each call.
 */
#include "app/ReloadOverlay.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/render/UiRenderer.h"
#include "platform/text/GlyphQuadBuilder.h"

namespace app {
namespace {

struct Line {
    std::string text;
    bool message;  // else the problem's file and pointer
};

}  // namespace

void ReloadOverlay::Draw(const std::vector<std::string>& problems, platform::UiRenderer& ui,
                         platform::GlyphQuadBuilder& text, glm::ivec2 viewport) {
    if (problems.empty()) return;
    const glm::vec2 size(viewport);
    const float shortSide = std::min(size.x, size.y);
    // At 1280x720 the short side gives 720 * 0.024 = 17.28, so 17, and a title of 17 + 5 = 22.
    // Small windows stop at 13.
    const int fontSize = std::max(13, static_cast<int>(shortSide * 0.024f));
    const int titleSize = fontSize + fontSize / 3;
    const float line = fontSize * 1.35f, margin = std::max(12.0f, shortSide * 0.03f), pad = fontSize * 0.9f;
    const float width = size.x - 2 * margin, textWidth = width - 2 * pad;

    const platform::TextStyle title{
        .size = titleSize, .weight = platform::FontWeight::Bold, .colour = {1, 0.86f, 0.5f, 1}};
    const platform::TextStyle where{
        .size = fontSize, .weight = platform::FontWeight::Bold, .colour = {1, 0.68f, 0.42f, 1}};
    const platform::TextStyle body{.size = fontSize, .colour = {0.95f, 0.95f, 0.97f, 1}};
    const platform::TextStyle note{.size = fontSize, .colour = {0.72f, 0.78f, 0.86f, 1}};
    // Measured with the four spaces that are put before a message row, or an indented row could
    // run past the panel's edge.
    const auto fitsMessage = [&](const std::string& s) { return text.Measure("    " + s, body).x <= textWidth; };
    const auto fitsWhere = [&](const std::string& s) { return text.Measure(s, where).x <= textWidth; };

    // Each problem as where (FILE:POINTER), then what, set in below it.
    std::vector<Line> lines;
    for (std::size_t i = 0; i < problems.size() && i < kMaxShown; ++i) {
        // Only the first ": " splits, so later ones stay in the message. Without one the whole
        // text becomes the location and the empty message adds no row.
        const auto split = problems[i].find(": ");
        const std::string location = problems[i].substr(0, split);
        const std::string what = split == std::string::npos ? std::string() : problems[i].substr(split + 2);
        for (std::string& l : Wrap(location, fitsWhere)) lines.push_back({std::move(l), false});
        for (std::string& l : Wrap(what, fitsMessage)) lines.push_back({"    " + l, true});
    }
    if (problems.size() > kMaxShown)
        for (std::string& l :
             Wrap(fmt::format("and {} more: see the terminal", problems.size() - kMaxShown), fitsMessage))
            lines.push_back({std::move(l), true});
    const std::string heading =
        problems.size() == 1 ? "The content has an error" : fmt::format("The content has {} errors", problems.size());
    const std::vector<std::string> footer =
        Wrap("Still playing the last good version. Save a fix and it loads at once.", fitsMessage);

    // The sum of the steps y takes below: change a gap there and here together, or the text leaves
    // the box.
    const float height = pad * 2 + titleSize * 1.5f + line * static_cast<float>(lines.size()) +
                         line * (0.4f + static_cast<float>(footer.size()));
    // Under the HUD's top rows (the goal strip, in portrait the tip too), over the board:
    // seen, yet the buttons at the bottom stay free.
    const float top = size.y - std::max(margin, shortSide * (size.x >= size.y ? 0.175f : 0.21f));
    // y grows upwards, so the box is placed by its lower left corner and the rows are drawn by
    // lowering y.
    const glm::vec2 min{margin, top - height};
    // Nearly opaque: the game's own banners behind it would otherwise read through the text.
    ui.DrawRect(min, {width, height}, {0.08f, 0.06f, 0.1f, 0.97f});
    ui.DrawFrame(min, {width, height}, 3, {0.95f, 0.55f, 0.25f, 1});

    float y = top - pad;
    ui.DrawText(text.Build(heading, {min.x + pad, y}, title));
    y -= titleSize * 1.5f;
    for (const Line& l : lines) {
        ui.DrawText(text.Build(l.text, {min.x + pad, y}, l.message ? body : where));
        y -= line;
    }
    y -= line * 0.4f;
    for (const std::string& l : footer) {
        ui.DrawText(text.Build(l, {min.x + pad, y}, note));
        y -= line;
    }
}

}  // namespace app
