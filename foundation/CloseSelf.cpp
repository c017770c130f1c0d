#include "foundation/CloseSelf.h"

#include <stdexcept>

#include "foundation/NamedComponent.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

const ComponentType& CloseSelf::type() {
    static const DescribedType d = Describe<CloseSelf>("CloseSelf")
                                       .field("pool", &CloseSelf::pool)
                                       .field("sss", &CloseSelf::sss)
                                       .fieldsOf(FieldTable{{checkedField<CloseSelf>(
                                           "t", &CloseSelf::t, [](float t) { return t >= 0.0f; },
                                           "expected a lifetime of 0 seconds or more")}})
                                       .done();
    return d.type;
}

void CloseSelf::Start() {
    pool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, sss, "sss"));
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
