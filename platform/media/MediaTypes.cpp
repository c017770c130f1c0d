/*
 * Adds each media component's description to the registry, calling the type() functions that build
 * those descriptions on first use.
 */
#include "platform/media/MediaTypes.h"

#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraShaker.h"
#include "platform/media/HitStop.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerMediaTypes(TypeRegistry& registry) {
    // Each type() returns a reference into a function-local static, so it stays valid after this
    // call returns.
    registry.add(SpriteRenderer::type());
    registry.add(Animator::type());
    registry.add(LineRenderer::type());
    registry.add(AudioSource::type());
    registry.add(Camera::type());
    registry.add(CameraShaker::type());
    registry.add(HitStop::type());
}

} // namespace hex
