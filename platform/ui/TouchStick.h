#pragma once
// An on-screen stick for touch screens. The window backend hands it one finger: touch() where
// the finger went down (after hitTest chose this stick), drag() as it moves, release() when it
// lifts. The value is the finger's offset from the centre of the widget's rect in units of
// `radius` (canvas units), held to the unit circle, so each axis lies in [-1, 1]; inside
// `deadZone` (a fraction of the radius) it is (0, 0), and beyond it the length is rescaled so it
// still runs from 0 at the dead zone's edge to 1 at the rim.
//
// The game reads sticks only through the scene's Input. The stick writes its value there on
// touch() and every drag(), and (0, 0) once on release() (and when it is deactivated while
// held); an untouched stick never writes, so a scenario's `stick` step or another device stays
// in charge of that stick until a finger comes down. The scene must have an Input system.
#include <glm/vec2.hpp>

#include "platform/input/Input.h"
#include "platform/serial/Codecs.h"
#include "platform/ui/Widget.h"

namespace hex {

template <> struct EnumNames<Stick> {
    static constexpr std::pair<Stick, const char*> names[] = {
        {Stick::Left, "left"}, {Stick::Right, "right"}, {Stick::Skill, "skill"}};
};

class TouchStick : public Widget {
public:
    static const ComponentType& type();

    // Scene fields.
    Stick stick = Stick::Left;
    float radius = 100.0f; // canvas units the knob travels from the centre
    float deadZone = 0.1f; // fraction of the radius, in [0, 1)

    // Screen points: pixels, y down. touch() ignores nothing: hit testing is the caller's job.
    void touch(glm::vec2 screenPoint);
    // Ignored unless touched.
    void drag(glm::vec2 screenPoint);
    // Ignored unless touched.
    void release();

    bool touched() const { return touched_; }
    glm::vec2 value() const { return value_; }
    // Where to draw the knob: the finger's offset, held to `radius`, in canvas units.
    glm::vec2 knobOffset() const { return knob_; }

    // radius ≤ 0 or a dead zone outside [0, 1) is a scene error at load.
    void Awake();
    void OnDisable();

private:
    void follow(glm::vec2 screenPoint);
    void publish();

    bool touched_ = false;
    glm::vec2 value_{0.0f};
    glm::vec2 knob_{0.0f};
};

} // namespace hex
