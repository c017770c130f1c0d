#pragma once
// The mark ObjPool puts on every object it stores. The object may be destroyed while its
// component sits in the static pool (a scene reload, its own destroy, the end of its scene);
// this component's destruction takes the object's entries out first, so the static state never
// holds a freed object. Added by ObjPool only; scene files do not name it.
#include "platform/core/Component.h"

namespace hex {

class ObjPoolMember : public Component {
public:
    static const ComponentType& type();
    ~ObjPoolMember() override;
};

} // namespace hex
