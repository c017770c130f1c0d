#pragma once
// A one-shot spawn marker: its children mark spawn points. Before its first frame it takes one
// object from `pool` for each child, in child order, at the child's position and rotation.
// It acts once per object: activating it again spawns nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class ObjPoolNew;

class EnemyBirth : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef enemy; // read by no step; kept so scenes may name what the marker is for
    Ref<ObjPoolNew> pool;

    void Awake();
    void Start();
};

} // namespace hex
