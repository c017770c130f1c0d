#pragma once
// A button that acts only when held: the pointer must go down on its widget and stay down on it
// for `holdSeconds` (the screens' real time), then `onConfirm` is called once. Letting go, or
// sliding off, before that starts over; after it fired, the pointer must lift before it can fire
// again. The menu focus holds it the same way with Enter or a pad's A (MenuFocus). `fill` (may be unset)
// shows how far the hold has come, 0 to 1. A restart that a stray tap would throw away a run with wants this.
//
// Reads the pointer from the screens' RawInput; its object needs a widget for its rect.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/ui/ClickBinding.h"

namespace hex {

class Image;

class HoldToConfirm : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float holdSeconds = 1.0f; // above 0
    Ref<Image> fill;
    ClickBinding onConfirm;

    float progress() const { return held_ / holdSeconds; }
    // The menu focus rests here and its confirm is (or is not) held: a hold like the pointer's,
    // for this frame (MenuFocus runs before the screens it serves).
    void holdByFocus(bool held) { focusHeld_ = held; }

    void Awake();
    void OnDisable();
    void Update();

private:
    void show();

    float held_ = 0.0f;
    bool holding_ = false; // went down on the widget and has not left it
    bool spent_ = false;   // fired; waits for the pointer (or the confirm) to lift
    bool focusHeld_ = false;
};

} // namespace hex
