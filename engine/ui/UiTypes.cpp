/*
 * Registers the UI enums and components under the names given here as strings, after the core
 * types.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DescribeUiTypes() {
    DescribeCoreTypes();
    // The enums come before the components; Canvas holds a scale mode and a screen match mode.
    EnumBuilder<CanvasScaleMode>("CanvasScaleMode")
        .Member("ConstantPixelSize", CanvasScaleMode::ConstantPixelSize)
        .Member("ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize);
    EnumBuilder<CanvasScreenMatchMode>("CanvasScreenMatchMode")
        .Member("MatchWidthOrHeight", CanvasScreenMatchMode::MatchWidthOrHeight)
        .Member("Expand", CanvasScreenMatchMode::Expand)
        .Member("Shrink", CanvasScreenMatchMode::Shrink);
    EnumBuilder<TextAlignment>("TextAlignment")
        .Member("TopLeft", TextAlignment::TopLeft)
        .Member("Top", TextAlignment::Top)
        .Member("TopRight", TextAlignment::TopRight)
        .Member("Left", TextAlignment::Left)
        .Member("Center", TextAlignment::Center)
        .Member("Right", TextAlignment::Right)
        .Member("BottomLeft", TextAlignment::BottomLeft)
        .Member("Bottom", TextAlignment::Bottom)
        .Member("BottomRight", TextAlignment::BottomRight);
    // Each statement makes a temporary builder that is gone at the semicolon, so no builder
    // outlives its line.
    TypeBuilder<RectTransform>("RectTransform");
    TypeBuilder<Canvas>("Canvas");
    // Base types go ahead of those that build on them: Image's Describe names Graphic as its base,
    // and Panel's names Image. Graphic's own Describe, unlike theirs, makes no Component() call.
    TypeBuilder<Graphic>("Graphic");
    TypeBuilder<Image>("Image");
    TypeBuilder<Panel>("Panel");
    TypeBuilder<Button>("Button");
    TypeBuilder<TextLabel>("TextLabel");
}

}  // namespace engine
