#include "enemies/Enemy.h"

#include <array>
#include <stdexcept>
#include <string>

#include "enemies/EnemyKindPools.h"
#include "foundation/ObjPoolNew.h"
#include "platform/serial/Describe.h"
#include "progression/Bullet.h"

namespace hex {

const ComponentType& Enemy::type() {
    static const DescribedType d = Describe<Enemy>("Enemy")
                                       .field("baseHealth", &Enemy::baseHealth)
                                       .field("heal", &Enemy::heal)
                                       .field("healMax", &Enemy::healMax)
                                       .field("money", &Enemy::money)
                                       .field("pool", &Enemy::pool)
                                       .field("kind", &Enemy::kind)
                                       .field("curve", &Enemy::curve)
                                       .field("playerinAttack", &Enemy::playerinAttack)
                                       .field("bullet", &Enemy::bullet)
                                       .field("cd", &Enemy::cd)
                                       .field("timeOld", &Enemy::timeOld)
                                       .field("bulletPool", &Enemy::bulletPool)
                                       .field("player", &Enemy::player)
                                       .field("speed", &Enemy::speed)
                                       .field("leftSelf", &Enemy::leftSelf)
                                       .field("pic", &Enemy::pic)
                                       .field("atking", &Enemy::atking)
                                       .field("shanshuoing", &Enemy::shanshuoing)
                                       .field("alive", &Enemy::alive)
                                       .field("hit", &Enemy::hit)
                                       .field("lightning", &Enemy::lightning)
                                       .field("lightninging", &Enemy::lightninging)
                                       .field("DeadFXPool", &Enemy::DeadFXPool)
                                       .done();
    return d.type;
}

void Enemy::OnEnable() {
    alive = true;
    heal = baseHealth;
    healMax = baseHealth;
    xuniheal = baseHealth;
    player = ObjectRef(Find("Player"));
}

void Enemy::Start() {
    const auto poolNamed = [this](const char* name) {
        GameObject* holder = Find(name);
        if (!holder || !holder->GetComponent<ObjPoolNew>())
            throw std::logic_error(gameObject().path() + ": Enemy (kind " + std::to_string(kind) +
                                   "): needs an active object named \"" + name + "\" carrying an ObjPoolNew");
        return holder;
    };
    DeadFXPool = Ref<ObjPoolNew>(poolNamed("PoolEnemyDead")->GetComponent<ObjPoolNew>());
    player = ObjectRef(Find("Player"));
    const EnemyKindPools* pools = poolsOfKind(kind);
    if (!pools) return;
    pool = ObjectRef(poolNamed(pools->pool));
    if (pools->bulletPool) bulletPool = ObjectRef(poolNamed(pools->bulletPool));
}

void Enemy::Update() {
    if (heal <= 0.0f) die();
}

void Enemy::die() {
    const Transform& at = transform();
    DeadFXPool->SpawnObject(at.position(), at.rotation());
    ObjPoolNew* home = pool ? pool->GetComponent<ObjPoolNew>() : nullptr;
    if (!home)
        throw std::logic_error(gameObject().path() +
                               ": Enemy.pool: must name an object carrying an ObjPoolNew");
    home->ReturnObject(gameObject());

    Bullet* sheet = player ? player->GetComponent<Bullet>() : nullptr;
    if (!sheet)
        throw std::logic_error(gameObject().path() +
                               ": Enemy: the object named \"Player\" must carry the stat sheet (Bullet)");
    sheet->money += money;
    sheet->exp += (2 * sheet->witch_exp_get_lv + 10) * money;
}

} // namespace hex
