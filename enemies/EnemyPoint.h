#pragma once
// A stream spawn marker: from before its first frame it takes one object from `pool` at its own
// position and rotation every 0.2 s of real time (so it keeps going at time scale 0), 2000
// objects in all, then stops. Once per object: the stream is not started again on activation.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class ObjPoolNew;

class EnemyPoint : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef enemy; // read by no step; kept so scenes may name what the marker is for
    Ref<ObjPoolNew> pool;

    void Awake();
    void Start();

    // The stream: one spawn, then a real-time wait, until all are out.
    Routine Yanchu();
};

} // namespace hex
