// LabelLayout: where the world's labels ("Lv3", "44%", "+54") go on the screen this frame.
// Nearer labels are placed first and keep their spot; a farther one that would cover a
// placed label is lifted just above it (twice at most) or else left out, so labels never
// stack; every placed label is moved inside the screen, and one whose anchor is off the
// screen is left out (pulled in, it would name the wrong thing). Labels whose anchor a nearer
// object hides are left out before they get here (WorldRenderer asks the physics).
#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct LabelBox {
    glm::vec2 anchor{0};    // screen pixels, y up
    glm::vec2 size{0};      // of the text block
    glm::vec2 pivot{0.5f};  // where the anchor sits in the block (0..1 each way)
    float depth = 0;        // distance from the camera
};

class LabelLayout {
public:
    // The anchor each label is drawn at, in the order given; none for a label left out.
    // `gap` keeps labels apart and off the top and bottom; `side` off the left and right.
    static std::vector<std::optional<glm::vec2>> Place(const std::vector<LabelBox>& labels, glm::vec2 screen,
                                                       float gap = 2, float side = 2);
};

}  // namespace platform
