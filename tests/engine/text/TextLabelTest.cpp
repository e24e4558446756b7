/*
 * Checks the pivot, in fractions of the box, for each listed alignment: x runs from 0 at the left
 * to 1 at the right, y from 0 at the bottom to 1 at the top.
 */
#include "engine/text/TextLabel.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextLabel, EachAlignmentPlacesTheTextInItsBox) {
    struct Case {
        TextAlignment alignment;
        glm::vec2 pivot;
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, {0, 1}},      {TextAlignment::Top, {0.5f, 1}},
        {TextAlignment::TopRight, {1, 1}},     {TextAlignment::Left, {0, 0.5f}},
        {TextAlignment::Center, {0.5f, 0.5f}}, {TextAlignment::Right, {1, 0.5f}},
        {TextAlignment::BottomLeft, {0, 0}},   {TextAlignment::Bottom, {0.5f, 0}},
        {TextAlignment::BottomRight, {1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLabel::AlignmentPivot(c.alignment), c.pivot);
}
