/*
 * Hands the registry the ComponentType of the canvas and of each widget class; a further widget
 * class becomes nameable in scene files only with its own add line here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchStick.h"

namespace hex {

void registerUiTypes(TypeRegistry& registry) {
    registry.add(Canvas::type());
    registry.add(Widget::type());
    registry.add(Image::type());
    registry.add(Text::type());
    registry.add(Slider::type());
    registry.add(Button::type());
    registry.add(TouchStick::type());
}

} // namespace hex
