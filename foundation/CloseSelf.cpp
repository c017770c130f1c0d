#include "foundation/CloseSelf.h"

#include <stdexcept>

#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& CloseSelf::type() {
    static const DescribedType d = Describe<CloseSelf>("CloseSelf")
                                       .field("t", &CloseSelf::t)
                                       .field("pool", &CloseSelf::pool)
                                       .field("sss", &CloseSelf::sss)
                                       .done();
    return d.type;
}

void CloseSelf::Start() {
    GameObject* holder = Find(sss);
    ObjPoolNew* found = holder ? holder->GetComponent<ObjPoolNew>() : nullptr;
    if (!found)
        throw std::logic_error(gameObject().path() + ": CloseSelf.sss: no active object \"" + sss +
                               "\" with an ObjPoolNew to return to");
    pool = Ref<ObjPoolNew>(found);
}

// The first activation comes while the pool instantiates the copy, before Start has found the
// pool; the countdown only needs the pool when it ends, by which time Start has run.
void CloseSelf::OnEnable() {
    StartCoroutine(CloseSS());
}

Routine CloseSelf::CloseSS() {
    co_await seconds(t);
    required(pool, *this, "pool").ReturnObject(gameObject());
}

} // namespace hex
