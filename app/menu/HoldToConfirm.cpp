/*
 * Turns a steady press into one call of a binding. Update() first decides whether the hold goes
 * on, from the focus flag if it was set this frame and otherwise from the pointer, then adds the
 * frame's time or drops back to zero. Once the time is reached, a spent flag blocks further firing
 * until both pointer and confirm are up.
 */
#include "app/menu/HoldToConfirm.h"

#include <algorithm>
#include <utility>

#include "app/menu/ShellAccess.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Image.h"
#include "platform/ui/Widget.h"
#include "player/RequiredParts.h"

namespace hex {

const ComponentType& HoldToConfirm::type() {
    static const DescribedType d =
        Describe<HoldToConfirm>("HoldToConfirm")
            .fieldsOf(FieldTable{{checkedField<HoldToConfirm>(
                "holdSeconds", &HoldToConfirm::holdSeconds, [](float s) { return s > 0.0f; },
                "expected a number of seconds above 0")}})
            .field("fill", &HoldToConfirm::fill)
            .field("onConfirm", &HoldToConfirm::onConfirm)
            .done();
    return d.type;
}

void HoldToConfirm::Awake() {
    requirePart(*this, GetComponent<Widget>() != nullptr, "a widget on its object (its rect is held)");
    rawInputOf(*this);
    show();
}

// The spent flag is left alone, so a press that has already fired cannot fire again just because
// the menu reopened under it.
void HoldToConfirm::OnDisable() {
    // A menu closed mid-hold opens again with an empty bar.
    held_ = 0.0f;
    holding_ = false;
    show();
}

void HoldToConfirm::Update() {
    const RawInput& raw = rawInputOf(*this);
    const Widget& widget = *GetComponent<Widget>();
    // Reading the flag also clears it, so a focus hold lasts one frame unless holdByFocus() is
    // called again before the next Update().
    const bool focusHeld = std::exchange(focusHeld_, false);
    if (!raw.pointerHeld() && !focusHeld) spent_ = false;
    if (focusHeld) {
        holding_ = !spent_;
    } else {
        const bool over = widget.containsScreenPoint(raw.pointer());
        // A hold starts only on the frame the pointer goes down, judged by where it went down;
        // sliding onto the widget with the pointer already held does not start one.
        if (raw.pointerWentDown()) holding_ = widget.containsScreenPoint(raw.pointerDownAt());
        if (!raw.pointerHeld() || !over || spent_) holding_ = false;
    }
    held_ = holding_ ? held_ + deltaTime() : 0.0f;
    if (holding_ && held_ >= holdSeconds) {
        // The state is settled before the binding is called, so whatever it does meets an empty
        // bar and a spent hold.
        held_ = 0.0f;
        holding_ = false;
        spent_ = true;
        show();
        callBinding(onConfirm, *this, "onConfirm");
        return;
    }
    show();
}

void HoldToConfirm::show() {
    if (Image* image = fill.get()) image->setFillAmount(std::min(1.0f, held_ / holdSeconds));
}

} // namespace hex
