#pragma once
// Sends a pooled effect (a hit spark, a death burst, a one-shot sound) back to its pool once its
// lifetime is over. Each activation starts a fresh countdown of `t` seconds of game time; an
// effect deactivated early loses its countdown with it, so it is never handed back twice.
#include <string>

#include "foundation/ObjPoolNew.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class CloseSelf : public Behaviour {
public:
    static const ComponentType& type();

    float t = 0.0f;       // lifetime, seconds of game time
    Ref<ObjPoolNew> pool; // found before the first frame: the pool on the object named `sss`
    std::string sss;      // name of the object carrying the pool

    // An active object named `sss` with an ObjPoolNew must exist: std::logic_error otherwise.
    void Start();
    void OnEnable();

    Routine CloseSS();
};

} // namespace hex
