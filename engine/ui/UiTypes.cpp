#include "engine/ui/UiTypes.h"

#include "engine/core/CoreTypes.h"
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
    RectTransform::Describe();
    Canvas::Describe();
    Graphic::Describe();
    Image::Describe();
    Panel::Describe();
    Button::Describe();
    TextLabel::Describe();
}

}  // namespace engine
