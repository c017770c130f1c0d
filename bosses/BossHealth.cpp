#include "bosses/BossHealth.h"

#include "effects/HitFeedback.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& BossHealth::type() {
    static const DescribedType d = Describe<BossHealth>("BossHealth").field("heal", &BossHealth::heal).done();
    return d.type;
}

void BossHealth::Update() {
    if (heal > 0.0f) return;
    // The killing blow's feedback, before the boss leaves.
    if (auto* feedback = GetComponent<HitFeedback>()) feedback->Notice();
    scene().destroy(gameObject());
}

} // namespace hex
