#pragma once
// Menus without a pointer: arrow keys or a pad's d-pad move a focus between the buttons (and
// held confirmations) showing on the screens, toward the nearest one that way; Enter or the
// pad's A presses the focused button, or holds the focused confirmation while held. The focus
// shows as `highlight` (an Image laid over the focused widget, `margin` canvas units larger all
// round). It starts on nothing, so a pointer player never sees it: the first move focuses the
// topmost button; a pointer press, or play going on, lets it go.
//
// Reads the screens' RawInput; needs to sit on the screens' canvas root, above the screens it
// serves in creation order (it moves before they look at their holds).
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Widget;

class MenuFocus : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef highlight;
    float margin = 6.0f;

    const Widget* focused() const { return focused_.get(); }

    void Awake();
    void Update();

private:
    void moveFocus(glm::vec2 way);
    void show();

    Ref<Widget> focused_;
};

} // namespace hex
