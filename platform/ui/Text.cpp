/*
 * Describes the label to scene files, with the inherited widget fields ahead of its own. The
 * description is a function-local static, built on the first call to type() and shared by later
 * ones.
 */
#include "platform/ui/Text.h"

#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& Text::type() {
    static const DescribedType d = Describe<Text>("Text", &Widget::type())
                                       .fieldsOf(*Widget::type().fields)
                                       .field("text", &Text::text)
                                       .field("fontSize", &Text::fontSize)
                                       .field("color", &Text::color)
                                       .field("align", &Text::align)
                                       .done();
    return d.type;
}

} // namespace hex
