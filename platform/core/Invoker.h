#pragma once
// Delayed and repeating calls of a component's operation by name, on game time. A repeating
// call fires first after its delay, then every period; a frame that spans several periods fires
// it as many times. Calls of a deactivated or destroyed component are cancelled.
#include <vector>

#include "platform/core/Clock.h"

namespace hex {

class Component;
struct Operation;

class Invoker {
public:
    explicit Invoker(const Clock& clock) : clock_(clock) {}

    void invoke(Component& owner, const Operation& op, float delay);
    void invokeRepeating(Component& owner, const Operation& op, float delay, float period);
    void cancel(const Component& owner);
    void fireDue();
    void clear() { calls_.clear(); }

private:
    struct Call {
        Component* owner;
        const Operation* op;
        Ticks due;
        Ticks period; // 0: once
        bool live;
    };
    const Clock& clock_;
    std::vector<Call> calls_;
};

} // namespace hex
