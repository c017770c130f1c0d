#include "projectiles/MtkTrigger.h"

#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {
namespace {

constexpr int kLifetimeSteps = 9; // physics steps

} // namespace

const ComponentType& MtkTrigger::type() {
    static const DescribedType d = Describe<MtkTrigger>("MtkTrigger").field("pool", &MtkTrigger::pool).done();
    return d.type;
}

void MtkTrigger::Start() {
    pool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "MtkPool2", "pool"));
}

// The first activation comes while the pool makes the copy, before Start; the pool is needed
// only nine steps later, by which time Start has run.
void MtkTrigger::OnEnable() {
    StartCoroutine(Yanchi());
}

Routine MtkTrigger::Yanchi() {
    for (int i = 0; i < kLifetimeSteps; ++i)
        co_await nextPhysicsStep();
    required(pool, *this, "pool").ReturnObject(gameObject());
}

} // namespace hex
