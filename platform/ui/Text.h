#pragma once
// A text label on the canvas (UTF-8; the game writes Chinese labels). `fontSize` is in canvas
// units; `align` places the lines inside the widget's rect.
#include <string>

#include "platform/serial/Codecs.h"
#include "platform/ui/Widget.h"

namespace hex {

enum class TextAlign { Left, Center, Right };

template <> struct EnumNames<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> names[] = {
        {TextAlign::Left, "left"}, {TextAlign::Center, "center"}, {TextAlign::Right, "right"}};
};

class Text : public Widget {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string text;
    int fontSize = 24;
    Color color;
    TextAlign align = TextAlign::Center;
};

} // namespace hex
