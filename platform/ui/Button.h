#pragma once
// An on-screen button. Pressing it (a touch or click the window backend routes here through
// hitTest, or a scenario's `press` step, both through the operation "Press") calls the operation
// its onClick names; a press it takes is noted in the scene's Input, so recordings of a run
// hold it like a key. A button that is inactive or not interactable ignores presses: the game
// hides interaction buttons to switch them off. A binding whose object has been destroyed does
// nothing.
#include <glm/vec2.hpp>

#include "platform/ui/ClickBinding.h"
#include "platform/ui/Widget.h"

namespace hex {

class Button : public Widget {
public:
    static const ComponentType& type();

    // Scene fields.
    ClickBinding onClick;
    bool interactable = true;

    void Press();
    // Whether a press at this screen point (pixels, y down) reaches this button.
    bool hitTest(glm::vec2 screenPoint) const;
    bool acceptsPresses() const { return interactable && isActiveAndEnabled(); }
};

} // namespace hex
