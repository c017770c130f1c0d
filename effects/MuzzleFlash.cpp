/*
 * Shows a picture for a short time on request: Flash starts a coroutine that switches `pic` on,
 * waits and switches it off, while Awake rejects a missing picture or a non-positive time and
 * OnEnable hides the picture.
 */
#include "effects/MuzzleFlash.h"

#include "foundation/Required.h"
#include "platform/media/Animator.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "player/RequiredParts.h"

namespace hex {

const ComponentType& MuzzleFlash::type() {
    static const DescribedType d = Describe<MuzzleFlash>("MuzzleFlash")
                                       .field("pic", &MuzzleFlash::pic)
                                       .fieldsOf(FieldTable{{checkedField<MuzzleFlash>(
                                           "seconds", &MuzzleFlash::seconds, [](float s) { return s > 0.0f; },
                                           "expected a number of seconds above 0")}})
                                       .op("Flash", &MuzzleFlash::Flash)
                                       .done();
    return d.type;
}

void MuzzleFlash::Awake() {
    required(pic, *this, "pic");
    requirePart(*this, seconds > 0.0f, "a `seconds` above 0");
}

void MuzzleFlash::OnEnable() {
    pic->SetActive(false);
}

void MuzzleFlash::Flash() {
    // Drops the wait of an earlier flash, whose closing SetActive(false) would otherwise cut the
    // new one short.
    StopAllCoroutines();
    StartCoroutine(Yanchi());
}

Routine MuzzleFlash::Yanchi() {
    GameObject& shown = required(pic, *this, "pic");
    // Shown again from hidden, the animator starts its state from the first frame.
    shown.SetActive(false);
    shown.SetActive(true);
    // The qualifier is needed: inside the class, plain `seconds` names the float member.
    co_await hex::seconds(seconds);
    shown.SetActive(false);
}

} // namespace hex
