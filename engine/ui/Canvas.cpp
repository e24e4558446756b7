/*
 * Turns a screen size in pixels into the canvas's scale and its rectangle in canvas units, and
 * keeps the canvas registered with UiSystem while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor(glm::vec2 screenSize) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor;
    // Both sizes must be positive for finite logarithms. With a 1080x1920 reference and a
    // 1080x3840 screen, byWidth is 0 and byHeight 1: Expand gives 1, Shrink 2, and a match of 0.5
    // about 1.41, where averaging the ratios would give 1.5.
    float byWidth = std::log2(screenSize.x / referenceResolution.x);
    float byHeight = std::log2(screenSize.y / referenceResolution.y);
    if (screenMatchMode == CanvasScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
    if (screenMatchMode == CanvasScreenMatchMode::Shrink) return std::exp2(std::max(byWidth, byHeight));
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

UiFrame Canvas::Frame(glm::vec2 screenSize) const {
    float scale = ScaleFactor(screenSize);
    // The scale must not be zero here; 1080x3840 pixels at scale 2 make a 540x1920 canvas.
    return {Rect{{0, 0}, screenSize / scale}, {0, 0}, {scale, scale}};
}

void Canvas::OnEnable() { GetWorld().Get<UiSystem>().AddCanvas(*this); }
void Canvas::OnDisable() { GetWorld().Get<UiSystem>().RemoveCanvas(*this); }

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
