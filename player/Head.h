#pragma once
// The head sensor: a trigger collider on a child of the witch. Meeting a collider tagged
// "Floor" while rising stops the rise (speedY 0), so gravity takes over at once instead of the
// witch sliding along a ceiling; a falling or standing witch is not touched. Its parent object
// carries the PlayerCtrl.
#include "platform/core/Behaviour.h"

namespace hex {

class Collider2D;

class Head : public Behaviour {
public:
    static const ComponentType& type();

    void Awake();
    void OnTriggerEnter2D(Collider2D& other);
};

} // namespace hex
