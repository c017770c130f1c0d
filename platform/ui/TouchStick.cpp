/*
 * Turns a finger's screen position into a stick value and hands it to the scene's Input. touch
 * starts a hold, drag moves it and release ends it. touch and drag share follow, which works out
 * the knob offset and the value, and each update goes out through publish.
 */
#include "platform/ui/TouchStick.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"
#include "platform/ui/Canvas.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

const ComponentType& TouchStick::type() {
    static const DescribedType d =
        Describe<TouchStick>("TouchStick", &Widget::type())
            .fieldsOf(*Widget::type().fields)
            .field("stick", &TouchStick::stick)
            .field("radius", &TouchStick::radius)
            .field("deadZone", &TouchStick::deadZone)
            .fieldsOf(FieldTable{{
                readOnlyField<TouchStick, bool>("touched", [](const TouchStick& s) { return s.touched(); }),
                readOnlyField<TouchStick, glm::vec2>("value", [](const TouchStick& s) { return s.value(); }),
            }})
            .done();
    return d.type;
}

void TouchStick::Awake() {
    if (!(radius > 0.0f))
        throw SceneError(gameObject().path() + ": TouchStick.radius: must be above 0, got " +
                         std::to_string(radius));
    // The limit is below 1 because follow divides by 1 - deadZone, just as it divides by radius.
    // The negated tests refuse NaN as well.
    if (!(deadZone >= 0.0f && deadZone < 1.0f))
        throw SceneError(gameObject().path() + ": TouchStick.deadZone: must lie in [0, 1), got " +
                         std::to_string(deadZone));
}

void TouchStick::touch(glm::vec2 screenPoint) {
    touched_ = true;
    follow(screenPoint);
}

void TouchStick::drag(glm::vec2 screenPoint) {
    if (touched_) follow(screenPoint);
}

void TouchStick::release() {
    // Without this return, disabling a stick that nobody holds would still send a zero to Input.
    if (!touched_) return;
    touched_ = false;
    value_ = knob_ = glm::vec2(0.0f);
    publish();
}

// Ends a hold when the stick is switched off, so that its last value does not stay behind in
// Input.
void TouchStick::OnDisable() {
    release();
}

void TouchStick::follow(glm::vec2 screenPoint) {
    const Canvas* c = canvas();
    if (!c) throw std::logic_error(gameObject().path() + ": a TouchStick needs a Canvas above it");
    // The offset is now measured in radii: 1 is the rim, whatever the canvas scale.
    glm::vec2 offset = (c->screenToCanvas(screenPoint) - rect().center()) / radius;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > 1.0f) offset /= length;
    // The knob ignores the dead zone, so it moves with the finger even while the value is still
    // zero.
    knob_ = offset * radius;
    const float held = length > 1.0f ? 1.0f : length;
    // Rescales the length to run from 0 at the edge of the dead zone to 1 at the rim, so the value
    // does not jump on leaving the zone. With deadZone 0.2 and held 0.6 the result is (0.6 - 0.2)
    // / 0.8 = 0.5 long; the division by held makes offset a unit direction. A held of 0 takes the
    // first branch, as Awake requires deadZone to be at least 0, so it never becomes a divisor.
    value_ = held <= deadZone ? glm::vec2(0.0f) : offset * ((held - deadZone) / (1.0f - deadZone) / held);
    publish();
}

void TouchStick::publish() {
    Input* input = scene().system<Input>();
    if (!input) throw std::logic_error(gameObject().path() + ": a TouchStick needs the scene's Input system");
    input->setStick(stick, value_);
}

} // namespace hex
