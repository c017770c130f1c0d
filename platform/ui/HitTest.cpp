/*
 * Finds the control under a screen point by walking the widget tree below a canvas. The walk does
 * not stop at a match: a later hit overwrites top, so the last one visited remains.
 */
#include "platform/ui/HitTest.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchStick.h"

namespace hex {
namespace {

void visit(const Canvas& canvas, const GameObject& object, glm::vec2 point, WidgetHit& top) {
    // Returning here skips the children too, so an inactive or hidden object takes its whole
    // subtree out of the search.
    if (!object.activeInHierarchy() || hiddenTouchControl(object, canvas)) return;
    // Each hit replaces both pointers, which keeps at most one set; if an object has both controls
    // and both match, the stick wins.
    if (Button* b = object.GetComponent<Button>(); b && b->hitTest(point)) top = {b, nullptr};
    if (TouchStick* s = object.GetComponent<TouchStick>(); s && s->containsScreenPoint(point))
        top = {nullptr, s};
    for (const Transform* child : object.transform().children())
        visit(canvas, child->gameObject(), point, top);
}

} // namespace

WidgetHit hitTest(const Canvas& canvas, glm::vec2 screenPoint) {
    WidgetHit top;
    if (!canvas.isActiveAndEnabled()) return top;
    for (const Transform* child : canvas.transform().children())
        visit(canvas, child->gameObject(), screenPoint, top);
    return top;
}

} // namespace hex
