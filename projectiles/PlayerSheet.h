#pragma once
// The witch's stat sheet as the projectiles take it: the Bullet on the active object named
// "Player". A scene without one is a scene error naming the holder and its field.
#include <stdexcept>
#include <string>

#include "platform/core/Behaviour.h"
#include "progression/Bullet.h"

namespace hex {

inline Bullet& playerSheet(const Behaviour& holder, const char* field) {
    GameObject* player = holder.Find("Player");
    Bullet* sheet = player ? player->GetComponent<Bullet>() : nullptr;
    if (!sheet)
        throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + "." + field +
                               ": no active object \"Player\" with a Bullet (the stat sheet)");
    return *sheet;
}

} // namespace hex
