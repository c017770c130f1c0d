/*
 * Carries an enemy through its repeated pooled lives. Awake checks the parts its kind needs,
 * OnEnable refills health and clears the state of the last life, and Start, which records in
 * `setUp` that it has run, looks up the pools and sends the agent kinds toward the player. Each
 * Update tests `heal`, hands a dead enemy to die(), then runs kindStep(). die() spawns the death
 * effect, goes through leavePlay() to the pool and pays the player's Bullet sheet; leavePlay() by
 * itself gives no reward.
 */
#include "enemies/Enemy.h"

#include <stdexcept>
#include <string>

#include "effects/HitFeedback.h"
#include "enemies/EnemyKindPools.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "player/PlayerCtrl.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"
#include "runflow/TimeLevelCtrl.h"

namespace hex {
namespace {

constexpr float kHealthPerLevel = 0.3f;   // of baseHealth, per difficulty level
constexpr float kCrawlTurnSeconds = 6.0f; // kind 6 reverses its crawl this often

// Kinds that Awake requires to carry a NavAgent and Start gives a destination; a kind added here
// needs that component on its objects.
bool usesAgent(int kind) {
    return kind == 5 || kind == 7 || kind == 9 || kind == 11;
}
// A subset of the agent kinds: 5 travels by agent too, but kindStep() does not flip its sprite, so
// it needs no `pic`.
bool facesPlayer(int kind) {
    return kind == 7 || kind == 9 || kind == 11;
}

} // namespace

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
                                       .field("timeLevel", &Enemy::timeLevel)
                                       .op("Shoot", &Enemy::Shoot)
                                       .op("BoomSelf", &Enemy::BoomSelf)
                                       .op("WoniuFanxiang", &Enemy::WoniuFanxiang)
                                       .op("MovetoPlayerByFly", &Enemy::MovetoPlayerByFly)
                                       .done();
    return d.type;
}

void Enemy::Awake() {
    // Failing here lets later code dereference these parts unchecked, as OnEnable does with the
    // kind-9 Rigidbody2D and facePlayer() with the SpriteRenderer.
    if (kind == 4 || kind == 9)
        requirePart(*this, GetComponent<Rigidbody2D>() != nullptr,
                    "a Rigidbody2D on the same object (kind " + std::to_string(kind) + ")");
    if (usesAgent(kind))
        requirePart(*this, GetComponent<NavAgent>() != nullptr,
                    "a NavAgent on the same object (kind " + std::to_string(kind) + ")");
    if (kind == 0) {
        required(lightning, *this, "lightning");
        required(hit, *this, "hit");
    }
    if (kind == 1 || kind == 4 || kind == 10 || facesPlayer(kind)) required(pic, *this, "pic");
    // Kinds 4, 9 and 10 have all passed the `pic` check above, so `pic` is set by now.
    if (kind == 4 || kind == 9 || kind == 10)
        requirePart(*this, pic->GetComponent<Animator>() != nullptr,
                    "an Animator on its picture object (Enemy.pic, kind " + std::to_string(kind) + ")");
    if (facesPlayer(kind))
        requirePart(*this, pic->GetComponent<SpriteRenderer>() != nullptr,
                    "a SpriteRenderer on its picture object (Enemy.pic, kind " + std::to_string(kind) + ")");
}

GameObject& Enemy::namedObject(const char* name) const {
    if (GameObject* found = Find(name)) return *found;
    throw std::logic_error(gameObject().path() + ": Enemy (kind " + std::to_string(kind) +
                           "): needs an active object named \"" + name + "\"");
}

Animator& Enemy::animator() const {
    GameObject& picture = required(pic, *this, "pic");
    if (auto* flags = picture.GetComponent<Animator>()) return *flags;
    throw std::logic_error(gameObject().path() + ": Enemy.pic: " + picture.path() + " carries no Animator");
}

// `field` serves only to name the part to required().
void Enemy::show(const ObjectRef& part, const char* field, bool shown) {
    required(part, *this, field).SetActive(shown);
}

void Enemy::OnEnable() {
    timeLevel = Ref<TimeLevelCtrl>(&namedComponent<TimeLevelCtrl>(*this, "TimeLevel", "timeLevel"));
    // Level 0 gives baseHealth itself; at level 2 a baseHealth of 50 becomes 50 × (2 × 0.3 + 1) =
    // 80. The level is read once per activation, so a later change of it does not touch this
    // enemy's health until its next life.
    const float h = baseHealth * (static_cast<float>(timeLevel->timeLevel) * kHealthPerLevel + 1.0f);
    alive = true;
    heal = h;
    healMax = h;
    // dischargeCheck() compares `heal` with this, so starting them equal keeps a fresh kind-0
    // enemy from discharging before it is hurt.
    xuniheal = h;
    player = ObjectRef(&namedObject("Player"));

    // A new life owes nothing to the last one: a discharge, blink or lunge cut short by death
    // (or begun by the kind step in the frame of death) would leave its flag set for good.
    lightninging = false;
    atking = false;
    shanshuoing = false;
    if (kind == 0) {
        show(lightning, "lightning", false);
        show(hit, "hit", false);
    }
    // The picture's animator forgets its flags while pooled; a returning lunger runs again.
    if (kind == 10 && setUp) animator().SetBool("Run", true);

    StartCoroutine(YanchiOld());
    // The first reversal comes a full interval after activation, not at once.
    if (kind == 6) InvokeRepeating("WoniuFanxiang", kCrawlTurnSeconds, kCrawlTurnSeconds);
    if (kind == 9) {
        // Undoes the position freeze a previous self-destruct left on the body.
        Rigidbody2D& body = *GetComponent<Rigidbody2D>();
        body.freezePositionX = false;
        body.freezePositionY = false;
        body.freezeRotation = true;
    }
}

void Enemy::Start() {
    DeadFXPool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "PoolEnemyDead", "DeadFXPool"));
    player = ObjectRef(&namedObject("Player"));
    // From here on OnEnable sets the kind-10 Run flag itself; on the first activation that is left
    // to the end of this method.
    setUp = true;
    const EnemyKindPools* pools = poolsOfKind(kind);
    // A kind outside 0 to 11 keeps the `pool` it was given as a field.
    if (!pools) return;
    pool = ObjectRef(&namedComponent<ObjPoolNew>(*this, pools->pool, "pool").gameObject());
    // Just kinds 2 and 8 have a named bullet pool; for the others, kind 3 included, `bulletPool`
    // stays as it was set.
    if (pools->bulletPool)
        bulletPool =
            ObjectRef(&namedComponent<ObjPoolNew>(*this, pools->bulletPool, "bulletPool").gameObject());
    if (usesAgent(kind)) GetComponent<NavAgent>()->SetDestination(player.get());
    if (kind == 10) {
        playerCtrl = Ref<PlayerCtrl>(player->GetComponent<PlayerCtrl>());
        if (!playerCtrl)
            throw std::logic_error(gameObject().path() +
                                   ": Enemy (kind 10): the object named \"Player\" carries no PlayerCtrl");
        animator().SetBool("Run", true);
    }
}

void Enemy::Update() {
    if (heal <= 0.0f) die();
    kindStep();
}

// An unset `pool` and a pool object without an ObjPoolNew end in the same error, before anything
// is returned.
void Enemy::leavePlay() {
    ObjPoolNew* home = pool ? pool->GetComponent<ObjPoolNew>() : nullptr;
    if (!home)
        throw std::logic_error(gameObject().path() +
                               ": Enemy.pool: must name an object carrying an ObjPoolNew");
    home->ReturnObject(gameObject());
}

void Enemy::die() {
    // The killing blow's feedback, before the pool takes the enemy out of play.
    if (auto* feedback = GetComponent<HitFeedback>()) feedback->Notice();
    const Transform& at = transform();
    // The effect is placed before leavePlay(), while the transform still holds the place of death.
    DeadFXPool->SpawnObject(at.position(), at.rotation());
    leavePlay();

    Bullet* sheet = player ? player->GetComponent<Bullet>() : nullptr;
    if (!sheet)
        throw std::logic_error(gameObject().path() +
                               ": Enemy: the object named \"Player\" must carry the stat sheet (Bullet)");
    sheet->money += money;
    // With witch_exp_get_lv 3 and money 5 this adds (2 × 3 + 10) × 5 = 80; an enemy worth no money
    // gives no experience either.
    sheet->exp += (2 * sheet->witch_exp_get_lv + 10) * money;
    if (money > 0) playIfSet(sheet->coinSound);
}

} // namespace hex
