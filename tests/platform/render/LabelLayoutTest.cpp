// LabelLayout: world labels never stack and never leave the screen; the nearer one wins.
#include "platform/render/LabelLayout.h"

#include <gtest/gtest.h>

namespace {

using platform::LabelBox;
using platform::LabelLayout;

// World y grows upwards here: a label that has been lifted has the larger y, and 300 is the top
// edge.
const glm::vec2 Screen{400, 300};

// A 40 x 20 label centred on its anchor.
LabelBox At(glm::vec2 anchor, float depth) { return {anchor, {40, 20}, {0.5f, 0.5f}, depth}; }

TEST(LabelLayout, TheNearerLabelKeepsItsSpotAndTheFartherIsLiftedClearOfIt) {
    // The farther label is passed first, so the outcome has to come from depth and not from list
    // order. Results keep the order of the input.
    auto at = LabelLayout::Place({At({200, 100}, 20), At({205, 105}, 10)}, Screen);
    ASSERT_TRUE(at[0] && at[1]);
    EXPECT_EQ(*at[1], glm::vec2(205, 105)) << "the nearer one stays";
    // Half a label is 10 high, so the nearer one's top is at 115 and the farther centre must be at
    // 125 or more.
    EXPECT_GE(at[0]->y - 10, at[1]->y + 10) << "the farther one sits above it, not on it";
    EXPECT_FLOAT_EQ(at[0]->x, 200);
}

TEST(LabelLayout, ALabelWithNoRoomLeftIsLeftOut) {
    // A column of labels up to the top of the screen: the farthest one has nowhere to go.
    auto at = LabelLayout::Place({At({200, 270}, 30), At({200, 250}, 10), At({200, 275}, 20)}, Screen);
    // The nearest label spans 240 to 260 and the one at 275 spans 265 to 285. To clear both by
    // going up, the farthest would need its centre at 295, and its top at 305 would pass the edge
    // at 300.
    EXPECT_TRUE(at[1]);
    int shown = 0;
    for (const auto& a : at) shown += a ? 1 : 0;
    EXPECT_LT(shown, 3);
}

TEST(LabelLayout, ALabelWhoseAnchorIsOffTheScreenIsLeftOut) {
    auto at = LabelLayout::Place({At({-30, 150}, 1), At({420, 150}, 2), At({200, -15}, 3), At({200, 330}, 4)}, Screen);
    for (const auto& a : at) EXPECT_FALSE(a);
}

TEST(LabelLayout, ALabelAtTheScreensEdgeIsMovedInside) {
    const glm::vec2 anchors[] = {{3, 150}, {397, 150}, {200, 2}, {200, 298}, {2, 2}, {399, 299}};
    std::vector<LabelBox> labels;
    labels.reserve(6);
    // The last two anchors need a move on both axes: {2, 2} has to reach at least {20, 10}.
    for (int i = 0; i < 6; ++i) labels.push_back(At(anchors[i], 10.0f + i));
    auto at = LabelLayout::Place(labels, Screen);
    for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(at[i]) << "nothing else is in its way";
        EXPECT_GE(at[i]->x - 20, 0);
        EXPECT_LE(at[i]->x + 20, Screen.x);
        EXPECT_GE(at[i]->y - 10, 0);
        EXPECT_LE(at[i]->y + 10, Screen.y);
    }
}

TEST(LabelLayout, ALabelKeepsTheSideMarginFromTheLeftAndRightEdges) {
    // With a margin of 16 and a half width of 20, the centres end at 36 and 364.
    auto at = LabelLayout::Place({At({3, 150}, 10), At({397, 100}, 11)}, Screen, 2, 16);
    ASSERT_TRUE(at[0] && at[1]);
    EXPECT_FLOAT_EQ(at[0]->x - 20, 16);
    EXPECT_FLOAT_EQ(at[1]->x + 20, Screen.x - 16);
}

TEST(LabelLayout, NoTwoPlacedLabelsOverlapInACrowd) {
    std::vector<LabelBox> labels;
    labels.reserve(30);
    for (int i = 0; i < 30; ++i) {
        const int row = i / 5;  // five labels a row
        // Anchors 12 apart across and 8 apart upwards make neighbours collide. Depths repeat, as
        // labels 0 and 7 both get 0, so ties are covered too.
        labels.push_back(At({150 + (i % 5) * 12.0f, 120 + float(row) * 8.0f}, float(i % 7)));
    }
    auto at = LabelLayout::Place(labels, Screen);
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size(); ++j)
            if (at[i] && at[j]) {
                const glm::vec2 d = glm::abs(*at[i] - *at[j]);
                // Boxes of equal size are apart once their centres differ by a full width or a
                // full height; touching counts as apart.
                EXPECT_TRUE(d.x >= 40 || d.y >= 20) << i << " and " << j << " overlap";
            }
}

}  // namespace
