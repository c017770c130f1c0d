#pragma once
// The difficulty level on the HUD: `prefix` followed by the clock's level ("难度3"), written
// into the Text on its own object whenever the level changes.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class TimeLevelCtrl;

class TimeLevelLabel : public Behaviour {
public:
    static const ComponentType& type();

    Ref<TimeLevelCtrl> clock;
    std::string prefix;

    // Needs `clock` set and a Text on its object: std::logic_error otherwise.
    void Start();
    void Update();

private:
    int shown_ = -1;
};

} // namespace hex
