#include "platform/render/LabelLayout.h"

#include <algorithm>
#include <numeric>

namespace platform {
namespace {

struct Box {
    glm::vec2 min, max;
    bool Overlaps(const Box& o, float gap) const {
        return min.x < o.max.x + gap && o.min.x < max.x + gap && min.y < o.max.y + gap && o.min.y < max.y + gap;
    }
};

// Moves the box inside the screen; a box larger than the screen keeps its top-left in.
Box Inside(Box b, glm::vec2 screen, float gap, float side) {
    glm::vec2 size = b.max - b.min;
    glm::vec2 shift(0);
    if (b.max.x > screen.x - side) shift.x = screen.x - side - b.max.x;
    if (b.min.x + shift.x < side) shift.x = side - b.min.x;
    if (b.max.y > screen.y - gap) shift.y = screen.y - gap - b.max.y;
    if (b.min.y + shift.y < gap) shift.y = gap - b.min.y;
    return {b.min + shift, b.min + shift + size};
}

}  // namespace

std::vector<std::optional<glm::vec2>> LabelLayout::Place(const std::vector<LabelBox>& labels, glm::vec2 screen,
                                                         float gap, float side) {
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].depth < labels[b].depth; });
    std::vector<std::optional<glm::vec2>> out(labels.size());
    std::vector<Box> placed;
    for (std::size_t i : order) {
        const LabelBox& l = labels[i];
        // What it names is off the screen: pulled in, it would point at something else.
        if (l.anchor.x < 0 || l.anchor.y < 0 || l.anchor.x > screen.x || l.anchor.y > screen.y) continue;
        glm::vec2 min = l.anchor - l.pivot * l.size;
        Box box = Inside({min, min + l.size}, screen, gap, side);
        bool free = false;
        for (int attempt = 0; attempt < 3 && !free; ++attempt) {
            auto blocker =
                std::find_if(placed.begin(), placed.end(), [&](const Box& p) { return box.Overlaps(p, gap); });
            free = blocker == placed.end();
            if (!free) {
                // Lift it just above the label in the way; at the screen's top it has no room.
                float lift = blocker->max.y + gap - box.min.y;
                box = {box.min + glm::vec2(0, lift), box.max + glm::vec2(0, lift)};
                if (box.max.y > screen.y - gap) break;
            }
        }
        if (!free) continue;
        placed.push_back(box);
        out[i] = box.min + l.pivot * l.size;
    }
    return out;
}

}  // namespace platform
