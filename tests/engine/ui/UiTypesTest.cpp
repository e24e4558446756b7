/*
 * Describes the UI types before anything else, since the lookups by name in the global registry
 * rely on that, then checks which type descends from which and that each listed control has its
 * addComponent set.
 */
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

using namespace engine;

TEST(UiTypes, ControlsDescendFromTheirBases) {
    DescribeUiTypes();
    const TypeRegistry& types = TypeRegistry::Global();
    const TypeInfo& graphic = *types.Find("Graphic");
    EXPECT_TRUE(types.Find("Panel")->IsA(*types.Find("Image")));
    EXPECT_TRUE(types.Find("Panel")->IsA(graphic));
    EXPECT_TRUE(types.Find("Button")->IsA(*types.Find("Behaviour")));
    EXPECT_FALSE(types.Find("TextLabel")->IsA(graphic)) << "labels take no pointers";
    for (const char* name : {"Canvas", "RectTransform", "Image", "Panel", "Button", "TextLabel"})
        EXPECT_TRUE(types.Find(name)->addComponent) << name;
}
