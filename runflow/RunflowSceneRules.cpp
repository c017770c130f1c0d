/*
 * Makes the load fail for a difficulty clock whose cd is zero or negative.
 */
#include "runflow/RunflowSceneRules.h"

#include "platform/serial/SceneRules.h"
#include "platform/serial/TypeRegistry.h"
#include "runflow/TimeLevelCtrl.h"

namespace hex {
namespace {

void checkClock(const SceneComponentView& clock) {
    if (clock.value("cd").get<float>() > 0.0f) return;
    // The suffix tells a cd missing from the scene from one written with a bad value.
    clock.fail("cd", "expected a number above 0 (seconds per difficulty level), got " +
                         clock.value("cd").dump() + (clock.written("cd") ? "" : " (not set)"));
}

} // namespace

void addRunflowSceneRules(TypeRegistry& registry) {
    registry.addRule(TimeLevelCtrl::type(), checkClock);
}

} // namespace hex
