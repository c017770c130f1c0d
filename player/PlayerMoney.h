#pragma once
// The money label: the stat sheet's money followed by "$" (120$), written every frame into the
// Text on its own object.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Bullet;

class PlayerMoney : public Behaviour {
public:
    static const ComponentType& type();

    Ref<Bullet> player; // the stat sheet

    // Needs `player` set and a Text on its object: std::logic_error otherwise.
    void Start();
    void Update();
};

} // namespace hex
