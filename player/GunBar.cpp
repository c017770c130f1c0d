/*
 * Copies the gun's shot count into the slider each frame, so the gun needs no knowledge of the
 * bar; Awake checks the two parts that Update then uses untested.
 */
#include "player/GunBar.h"

#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Slider.h"
#include "player/Gun.h"
#include "player/RequiredParts.h"

namespace hex {

const ComponentType& GunBar::type() {
    static const DescribedType d = Describe<GunBar>("GunBar").field("gun", &GunBar::gun).done();
    return d.type;
}

void GunBar::Awake() {
    required(gun, *this, "gun");
    requirePart(*this, GetComponent<Slider>() != nullptr, "a Slider on the same object");
}

void GunBar::Update() {
    GetComponent<Slider>()->setValue(static_cast<float>(gun->bulletTimer));
}

} // namespace hex
