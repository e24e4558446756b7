// Canvas: the root of a UI: its rectangle is the whole screen, in canvas units. With
// ScaleWithScreenSize, one canvas unit is as many pixels as fit the reference resolution
// to the screen: by width (match 0), by height (match 1), or in between on a logarithmic
// scale, so a layout made for one phone keeps its proportions on another. Expand instead
// takes the smaller of the two fits, so the whole reference rectangle is always on the
// screen (a portrait window gets a taller canvas, a wide one a wider canvas, and nothing
// laid out inside the reference runs off an edge); Shrink takes the larger, filling the
// screen with the reference and cropping the rest. Canvases draw (and take pointers) in
// increasing sorting order, later ones on top.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080, 1920};
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight
    float scaleFactor = 1;            // ConstantPixelSize
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor(glm::vec2 screenSize) const;
    // The whole canvas: (0, 0) to the screen size in canvas units.
    UiFrame Frame(glm::vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Canvas>& type);
};

}  // namespace engine
