/*
 * Holds scheduled calls in a flat list in the order they were made, and fires those whose game
 * time has come. Cancelling just marks an entry dead, so indexes stay valid while fireDue runs;
 * dead entries are erased at its end.
 */
#include "platform/core/Invoker.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace hex {

void Invoker::invoke(Component& owner, const Operation& op, float delay) {
    if (!owner.isActiveAndEnabled()) return;
    calls_.push_back({&owner, &op, clock_.game + toTicks(delay), 0, true});
}

void Invoker::invokeRepeating(Component& owner, const Operation& op, float delay, float period) {
    if (!owner.isActiveAndEnabled()) return;
    // A period of zero or less would fire without end within one frame: it fires once.
    calls_.push_back({&owner, &op, clock_.game + toTicks(delay), std::max<Ticks>(toTicks(period), 0), true});
}

void Invoker::cancel(const Component& owner) {
    for (Call& call : calls_)
        if (call.owner == &owner) call.live = false;
}

void Invoker::fireDue() {
    // Calls added by a fired operation lie past this count and wait for the next fireDue.
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        while (calls_[i].live && calls_[i].due <= clock_.game) {
            // Copied because the operation may grow calls_ and move its entries. With due 100,
            // period 10 and clock 125 it fires for 100, 110 and 120, leaving due at 130.
            Call call = calls_[i];
            if (call.period > 0)
                calls_[i].due += call.period;
            else
                calls_[i].live = false;
            call.op->call(*call.owner, {});
        }
    }
    std::erase_if(calls_, [](const Call& c) { return !c.live; });
}

} // namespace hex
