/*
 * Turns a hit-stop component's checked `seconds` into a request to the scene's FrameHold, with
 * OnEnable and the "Stop" op sharing the one path.
 */
#include "platform/media/HitStop.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/media/FrameHold.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"

namespace hex {

const ComponentType& HitStop::type() {
    static const DescribedType d =
        Describe<HitStop>("HitStop").field("seconds", &HitStop::seconds).op("Stop", &HitStop::Stop).done();
    return d.type;
}

void HitStop::Awake() {
    if (!(seconds > 0.0f))
        throw SceneError(gameObject().path() + ": HitStop.seconds: must be above 0, got " +
                         std::to_string(seconds));
}

void HitStop::Stop() {
    // With 0.05 s left, a request for 0.1 raises the hold to 0.1, while one for 0.03 changes
    // nothing.
    if (FrameHold* hold = scene().system<FrameHold>()) hold->hold(seconds);
}

} // namespace hex
