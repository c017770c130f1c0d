/*
 * Turns movement state into two Animator flags. Awake and Update both go through parts(), so the
 * check that stops a badly built scene at creation also guards every frame.
 */
#include "player/WitchLook.h"

#include <cmath>

#include "platform/media/Animator.h"
#include "platform/serial/Describe.h"
#include "player/PlayerCtrl.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr float kRunSteps = 1.0f; // speed steps: the slowest the witch moves at all

} // namespace

const ComponentType& WitchLook::type() {
    static const DescribedType d = Describe<WitchLook>("WitchLook").done();
    return d.type;
}

void WitchLook::Awake() {
    parts();
}

void WitchLook::Update() {
    const auto [ctrl, animator] = parts();
    // The absolute value lets a leftward speed of -3 count like 3.
    animator.SetBool("Run", std::abs(ctrl.speedX) >= kRunSteps && ctrl.onfloor);
    animator.SetBool("Jump", !ctrl.onfloorNow);
}

WitchLook::Parts WitchLook::parts() const {
    const PlayerCtrl* ctrl = PlayerCtrl::ofParent(*this);
    Animator* animator = GetComponent<Animator>();
    // Both pointers are tested before Parts is built, since its references cannot be null.
    requirePart(*this, ctrl != nullptr, "a PlayerCtrl on its parent object");
    requirePart(*this, animator != nullptr, "an Animator on the same object");
    return {*ctrl, *animator};
}

} // namespace hex
