#include "enemies/EnemyBirth.h"

#include <vector>

#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& EnemyBirth::type() {
    static const DescribedType d = Describe<EnemyBirth>("EnemyBirth")
                                       .field("enemy", &EnemyBirth::enemy)
                                       .field("pool", &EnemyBirth::pool)
                                       .done();
    return d.type;
}

void EnemyBirth::Awake() {
    required(pool, *this, "pool");
}

void EnemyBirth::Start() {
    // The marker's children as they stand now: a spawned copy is never one of them, even when
    // the pool's object sits under the marker.
    const std::vector<Transform*> points = transform().children();
    ObjPoolNew& from = required(pool, *this, "pool");
    for (const Transform* point : points)
        from.SpawnObject(point->position(), point->rotation());
}

} // namespace hex
