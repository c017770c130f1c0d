#pragma once
// A blast object of a strike: spawned twice per strike from "MtkPool2", it goes back there nine
// physics steps after each activation. What it shows or plays is its template's business.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class ObjPoolNew;

class MtkTrigger : public Behaviour {
public:
    static const ComponentType& type();

    Ref<ObjPoolNew> pool; // its own pool, on "MtkPool2"; found before the first frame

    void Start();
    void OnEnable();

private:
    Routine Yanchi();
};

} // namespace hex
