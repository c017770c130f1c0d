#pragma once
// Where the level ends: a trigger round the outside of the level. An enemy that gets there (a
// walker off the end of a ledge at the level's edge, a flyer knocked over the border) goes back
// to its pool without paying anything; the witch getting there ends the run as a death does.
// Without it such a body falls for ever, and the rays it casts leave the world.
#include "platform/core/Behaviour.h"

namespace hex {

class Collider2D;

class KillZone : public Behaviour {
public:
    static const ComponentType& type();

    void OnTriggerEnter2D(Collider2D& other);
};

} // namespace hex
