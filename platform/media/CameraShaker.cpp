/*
 * Describes the shaker to the scene format, checks its two settings in Awake, and passes them to
 * the scene's cameras in Shake, which OnEnable and the "Shake" op both go through.
 */
#include "platform/media/CameraShaker.h"

#include "platform/core/GameObject.h"
#include "platform/media/Camera.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"

namespace hex {

const ComponentType& CameraShaker::type() {
    static const DescribedType d = Describe<CameraShaker>("CameraShaker")
                                       .field("strength", &CameraShaker::strength)
                                       .field("seconds", &CameraShaker::seconds)
                                       .op("Shake", &CameraShaker::Shake)
                                       .done();
    return d.type;
}

void CameraShaker::Awake() {
    const std::string where = gameObject().path() + ": CameraShaker.";
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too. A
    // strength of 0 passes.
    if (!(strength >= 0.0f))
        throw SceneError(where + "strength: must be 0 or more, got " + std::to_string(strength));
    if (!(seconds > 0.0f))
        throw SceneError(where + "seconds: must be above 0, got " + std::to_string(seconds));
}

void CameraShaker::Shake() {
    Camera::ShakeAll(scene(), strength, seconds);
}

} // namespace hex
