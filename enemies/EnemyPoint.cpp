/*
 * Asks for the pool in Awake, ahead of the coroutine that Start launches to do all the spawning.
 */
#include "enemies/EnemyPoint.h"

#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {
namespace {

constexpr int kSpawnCount = 2000;    // objects per marker, then the stream ends
constexpr float kSpawnPeriod = 0.2f; // real seconds between two spawns

} // namespace

const ComponentType& EnemyPoint::type() {
    static const DescribedType d = Describe<EnemyPoint>("EnemyPoint")
                                       .field("enemy", &EnemyPoint::enemy)
                                       .field("pool", &EnemyPoint::pool)
                                       .done();
    return d.type;
}

void EnemyPoint::Awake() {
    required(pool, *this, "pool");
}

void EnemyPoint::Start() {
    StartCoroutine(Yanchu());
}

Routine EnemyPoint::Yanchu() {
    for (int spawned = 0;;) {
        // Read anew on each pass, so a marker that moves spawns from where it is now.
        const Transform& at = transform();
        required(pool, *this, "pool").SpawnObject(at.position(), at.rotation());
        // Tested before the wait, so 2000 spawns have 1999 waits between them, about 400 s.
        if (++spawned == kSpawnCount) co_return;
        co_await realSeconds(kSpawnPeriod);
    }
}

} // namespace hex
