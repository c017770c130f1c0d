/*
 * Sells one item for money and, for the cursed kind, releases bursts of pooled objects around a
 * centre. Awake and Start check everything a purchase will need, so that Huoqu can take the money
 * and finish. The trigger handlers only decide when the buy button shows; Huoqu tests alive and
 * playerinTrigger again itself. A cursed purchase starts Wenzixianshi, which starts Zuzhou, and
 * the two then run side by side on their own timers.
 */
#include "progression/ObjBox.h"

#include <stdexcept>
#include <string>

#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/media/AnimationSet.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Text.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"

namespace hex {
namespace {

constexpr float kWarningSeconds = 3.0f;
constexpr float kBurstPeriod = 0.3f; // seconds before each burst of the curse
constexpr int kBurstSize = 3;
constexpr float kCurseRadius = 3.0f; // units round the curse centre
// Used both for the check in Start and for playing the lid. The message in Awake spells the name
// out separately, so a new name has to be changed there too.
const std::string kOpening = "Box";  // the lid's animation state

// Null when the box has no children or its first child has no Animator. Awake refuses both cases,
// which is why later callers use the result without a test.
Animator* lidOf(const GameObject& box) {
    const auto& children = box.transform().children();
    return children.empty() ? nullptr : children.front()->gameObject().GetComponent<Animator>();
}

} // namespace

const ComponentType& ObjBox::type() {
    static const DescribedType d = Describe<ObjBox>("ObjBox")
                                       .field("playerinTrigger", &ObjBox::playerinTrigger)
                                       .field("alive", &ObjBox::alive)
                                       .field("objbuff", &ObjBox::objbuff)
                                       .field("objbuff2", &ObjBox::objbuff2)
                                       .field("objbuff3", &ObjBox::objbuff3)
                                       .field("objbuff4", &ObjBox::objbuff4)
                                       .field("price", &ObjBox::price)
                                       .field("kind", &ObjBox::kind)
                                       .field("player", &ObjBox::player)
                                       .field("canvas", &ObjBox::canvas)
                                       .field("butt", &ObjBox::butt)
                                       .field("wenzi", &ObjBox::wenzi)
                                       .field("zuzhou", &ObjBox::zuzhou)
                                       .field("zuzhouPool", &ObjBox::zuzhouPool)
                                       .field("zuzhouboci", &ObjBox::zuzhouboci)
                                       .field("priceText", &ObjBox::priceText)
                                       .op("Huoqu", &ObjBox::Huoqu)
                                       .done();
    return d.type;
}

void ObjBox::Awake() {
    required(canvas, *this, "canvas");
    required(butt, *this, "butt");
    requirePart(*this, lidOf(gameObject()) != nullptr, "a first child with an Animator (the state \"Box\")");
    // Called only for its checks: a kind outside 1 to 4 or an unset template throws here, long
    // before anyone pays.
    item();
    if (kind == kCursedKind) {
        required(wenzi, *this, "wenzi");
        required(zuzhou, *this, "zuzhou");
        required(zuzhouPool, *this, "zuzhouPool");
    }
}

void ObjBox::Start() {
    // Only the presence of the object is checked here; Huoqu looks up the stat sheet on it at each
    // purchase.
    player = ObjectRef(Find("Player"));
    if (!player)
        throw std::logic_error(gameObject().path() + ": ObjBox.player: needs an active object \"Player\"");
    if (Text* label = priceText.get()) label->text = std::to_string(price) + "$";
    // Checked now, not at the purchase: by then the money would be gone.
    if (const AnimationSet* set = lidOf(gameObject())->animationSet(); set && !set->find(kOpening))
        throw std::logic_error(gameObject().path() + ": ObjBox: the first child's Animator (controller \"" +
                               set->name + "\") has no state \"" + kOpening + "\" to open with");
}

// Throws rather than returning nothing, so callers can use the template directly. The pairing of
// kinds and fields must match kItemFields in the scene rules.
const Template& ObjBox::item() const {
    switch (kind) {
    case 1:
        return required(objbuff, *this, "objbuff");
    case 2:
        return required(objbuff2, *this, "objbuff2");
    case 3:
        return required(objbuff3, *this, "objbuff3");
    case 4:
        return required(objbuff4, *this, "objbuff4");
    default:
        throw std::logic_error(gameObject().path() + ": ObjBox.kind: " + std::to_string(kind) +
                               " is not a kind 1 to 4, so the box has no item to give");
    }
}

void ObjBox::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Player") || playerinTrigger) return;
    // Recorded for a bought box as well; only the button depends on alive.
    playerinTrigger = true;
    if (alive) required(butt, *this, "butt").SetActive(true);
}

void ObjBox::OnTriggerExit2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Player") || !playerinTrigger) return;
    playerinTrigger = false;
    required(butt, *this, "butt").SetActive(false);
}

void ObjBox::Huoqu() {
    if (!alive || !playerinTrigger) return;
    Bullet& sheet = namedComponent<Bullet>(*this, "Player", "player");
    // Having exactly the price is enough: 50 in hand buys a box at 50 and leaves 0.
    if (sheet.money < price) return;
    const Template& bought = item(); // before the money goes: a box with nothing to give takes nothing
    sheet.money -= price;
    // Cleared as soon as the money is taken, so another press of the button cannot charge twice.
    alive = false;
    const Transform& at = transform();
    scene().instantiate(bought, at.position(), at.rotation(), &transform());
    if (kind == kCursedKind) StartCoroutine(Wenzixianshi());
    required(canvas, *this, "canvas").SetActive(false);
    required(butt, *this, "butt").SetActive(false);
    // The item has just become a child of the box, so the lid must still be the first child at
    // this point.
    lidOf(gameObject())->Play(kOpening);
}

Routine ObjBox::Wenzixianshi() {
    GameObject& warning = required(wenzi, *this, "wenzi");
    warning.SetActive(true);
    // Started as a routine of its own, not awaited: the warning goes after 3 s however long the
    // bursts last. With 20 bursts they run on for about 3 s more.
    StartCoroutine(Zuzhou());
    co_await seconds(kWarningSeconds);
    warning.SetActive(false);
}

// The wait precedes each burst, so the first comes about 0.3 s after the start. Five bursts end at
// about 1.5 s and release 15 objects; a count of 0 or less releases none.
Routine ObjBox::Zuzhou() {
    for (int burst = 0; burst < zuzhouboci; ++burst) {
        co_await seconds(kBurstPeriod);
        // Read again for each burst, so a centre that moves is followed.
        const Transform& centre = required(zuzhou, *this, "zuzhou").transform();
        for (int i = 0; i < kBurstSize; ++i) {
            // Every object draws its own offset, a point of the unit circle scaled to 3 units. The
            // offset has no depth, so the object keeps the centre's z.
            const glm::vec2 offset = random().insideUnitCircle() * kCurseRadius;
            const glm::vec3 at = centre.position() + glm::vec3(offset, 0.0f);
            required(zuzhouPool, *this, "zuzhouPool").SpawnObject(at, centre.rotation());
        }
    }
}

} // namespace hex
