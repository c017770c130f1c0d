/*
 * Works out a widget's place by climbing the transform parents, then maps it to screen pixels for
 * hit tests. rect() recurses through ancestor widgets until a canvas ends the chain, and
 * screenRect() and containsScreenPoint() build on it. Nothing is cached, so a moved or resized
 * ancestor shows in the next call.
 */
#include "platform/ui/Widget.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Canvas.h"

namespace hex {

const ComponentType& Widget::type() {
    static const DescribedType d = Describe<Widget>("Widget")
                                       .field("anchor", &Widget::anchor)
                                       .field("pivot", &Widget::pivot)
                                       .field("size", &Widget::size)
                                       .field("touchControl", &Widget::touchControl)
                                       .field("opacity", &Widget::opacity)
                                       .done();
    return d.type;
}

Canvas* Widget::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

UiRect Widget::rect() const {
    glm::vec2 offset(transform().localPosition());
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& above = t->gameObject();
        UiRect parentRect;
        if (const Widget* w = above.GetComponent<Widget>())
            parentRect = w->rect();
        else if (const Canvas* c = above.GetComponent<Canvas>())
            parentRect = c->rect();
        else {
            offset += glm::vec2(t->localPosition());
            continue;
        }
        // Per axis, with a parent spanning 0 to 800, anchor 0.5, offset 10, pivot 0.5 and size
        // 100: 0 + 400 + 10 - 50 gives min 360, so the rect runs from 360 to 460.
        const glm::vec2 min = parentRect.min + anchor * parentRect.size() + offset - pivot * size;
        return {min, min + size};
    }
    throw std::logic_error(gameObject().path() + ": a " + componentType().name + " needs a Canvas above it");
}

UiRect Widget::screenRect() const {
    const Canvas* c = canvas();
    if (!c)
        throw std::logic_error(gameObject().path() + ": a " + componentType().name +
                               " needs a Canvas above it");
    return c->toScreen(rect());
}

// Looks at this object's own components only, so a caller that wants the whole subtree hidden has
// to stop descending here. The isA test must come before the static_cast, which checks nothing
// itself.
bool hiddenTouchControl(const GameObject& object, const Canvas& canvas) {
    if (canvas.touchControlsShown) return false;
    for (const auto& component : object.components())
        if (component->componentType().isA(Widget::type()) &&
            static_cast<const Widget&>(*component).touchControl)
            return true;
    return false;
}

bool Widget::containsScreenPoint(glm::vec2 p) const {
    return screenRect().contains(p);
}

} // namespace hex
