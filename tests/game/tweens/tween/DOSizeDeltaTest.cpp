/*
 * Checks that a DOSizeDelta asset resizes a RectTransform and refuses a plain Transform. One
 * rectangle goes through a snapped resize and then both From forms, each starting from the size
 * the last one left.
 */
#include "game/tweens/tween/DOSizeDelta.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace game;

TEST(DOSizeDelta, ResizesWithSnappingAndPlaysFromInBothForms) {
    World world;
    RectTransform& rect = world.CreateGameObject("UI").AddComponent<RectTransform>();  // 100 by 100
    DOSizeDelta resize;
    resize.Duration = 1;
    resize.TargetSizeDelta = {ToType::ToX, 0, 300};
    resize.SnapValues = true;
    resize.GetTween(&rect).SetEase(Ease::Linear);
    // ToX keeps the width at 100. The height is 100 + 0.33 * 200 = 166, and snapping to whole
    // numbers makes the exact comparison possible.
    world.Tick(0.33);
    EXPECT_EQ(rect.sizeDelta, glm::vec2(100, 166));
    world.Tick(1);
    EXPECT_EQ(rect.sizeDelta, glm::vec2(100, 300));

    resize.From = true;
    resize.TargetSizeDelta = {ToType{}, 10, 10};
    resize.GetTween(&rect);
    EXPECT_EQ(rect.sizeDelta, glm::vec2(10, 10));
    world.Tick(1);
    EXPECT_EQ(rect.sizeDelta, glm::vec2(100, 300));

    resize.SetFromSizeDelta = true;
    resize.FromSizeDelta = {1, 2};
    resize.GetTween(&rect);
    EXPECT_EQ(rect.sizeDelta, glm::vec2(1, 2));
}

TEST(DOSizeDelta, NeedsAUIRectangle) {
    World world;
    DOSizeDelta resize;
    EXPECT_THROW(resize.GetTween(&world.CreateGameObject("T").GetTransform()), std::invalid_argument);
}
