#pragma once
// Shows the witch's movement on her picture: on the Sprite child of the witch, beside its
// Animator, it sets the Animator's flags every frame from the PlayerCtrl on the parent object:
//   "Run"   while she moves at one speed step or more, either way, with `onfloor` set;
//   "Jump"  while she is not standing (`onfloorNow` clear): rising, falling, or just landed.
// Both can hold at once (the latch outlasts a take-off); the witch sheet's controller ranks Jump
// over Run. It only reads PlayerCtrl: the movement rules stay there.
//
// Needs a PlayerCtrl on its parent object and an Animator on its own: a scene without them stops
// when the witch is created (std::logic_error naming the object).
#include "platform/core/Behaviour.h"

namespace hex {

class Animator;
class PlayerCtrl;

class WitchLook : public Behaviour {
public:
    static const ComponentType& type();

    void Awake();
    void Update();

private:
    struct Parts {
        const PlayerCtrl& ctrl;
        Animator& animator;
    };
    // Fetched at each use, like PlayerCtrl's own parts.
    Parts parts() const;
};

} // namespace hex
