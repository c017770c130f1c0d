#include "foundation/ObjPoolMember.h"

#include <algorithm>

#include "foundation/ObjPool.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& ObjPoolMember::type() {
    static const DescribedType d = Describe<ObjPoolMember>("ObjPoolMember").done();
    return d.type;
}

// Runs while the object is being torn down: its components may already be gone, so entries are
// matched by the object's address alone and never touched.
ObjPoolMember::~ObjPoolMember() {
    const GameObject* object = ownerObject();
    ObjPool::State& s = ObjPool::mutableState();
    const auto ofThisObject = [object](const ObjPool::Entry& e) { return e.object == object; };
    for (auto& [id, stack] : s.pool_go)
        std::erase_if(stack, ofThisObject);
    for (std::size_t i = s.returntf.size(); i-- > 0;) {
        if (s.returntf[i].object != object) continue;
        s.returntf.erase(s.returntf.begin() + static_cast<std::ptrdiff_t>(i));
        s.returntime.erase(s.returntime.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace hex
