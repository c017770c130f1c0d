/*
 * Draws one card at random, shows it and adds it to the stat sheet once. Awake checks the parts,
 * Start picks the card, and the trigger handlers keep playerinTrigger in step with the panel and
 * button. Update and Jiaohu are the two ways into take, and both test alive and playerinTrigger
 * first. The card is read through offer(), so kind must stay a valid index of mList from Start on.
 */
#include "progression/BuffObj.h"

#include <stdexcept>

#include "foundation/NamedComponent.h"
#include "foundation/Required.h"
#include "platform/input/Input.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Text.h"
#include "progression/Bullet.h"

namespace hex {

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const ComponentType& BuffObj::type() {
    static const DescribedType d = Describe<BuffObj>("BuffObj")
                                       .field("playerinTrigger", &BuffObj::playerinTrigger)
                                       .field("mList", &BuffObj::mList)
                                       .field("bullet", &BuffObj::bullet)
                                       .field("alive", &BuffObj::alive)
                                       .field("kind", &BuffObj::kind)
                                       .field("sprite_m", &BuffObj::sprite_m)
                                       .field("guanlian1", &BuffObj::guanlian1)
                                       .field("guanlian2", &BuffObj::guanlian2)
                                       .field("canvas", &BuffObj::canvas)
                                       .field("str1", &BuffObj::str1)
                                       .field("str2", &BuffObj::str2)
                                       .field("butt", &BuffObj::butt)
                                       .op("Jiaohu", &BuffObj::Jiaohu)
                                       .done();
    return d.type;
}

void BuffObj::Awake() {
    required(sprite_m, *this, "sprite_m");
    required(str1, *this, "str1");
    required(str2, *this, "str2");
    required(canvas, *this, "canvas");
    required(butt, *this, "butt");
    // Room for the longest card's texts now: the card is drawn when the pickup first shows, in
    // the middle of play.
    for (const Buff& card : mList) {
        // Start has not drawn the card yet, so every candidate is measured; a shorter text after a
        // longer one leaves the larger room in place.
        str1->text.reserve(card.name.size());
        str2->text.reserve(card.whats_this.size());
        sprite_m->sprite.reserve(card.icon.size());
    }
}

void BuffObj::Start() {
    bullet = Ref<Bullet>(&namedComponent<Bullet>(*this, "Player", "bullet"));
    if (mList.empty())
        throw std::logic_error(gameObject().path() + ": BuffObj.mList: holds no card to offer");
    // The upper bound is excluded: three cards give 0, 1 or 2. An empty list has to be refused
    // before this draw, and a kind set in the scene is overwritten.
    kind = random().range(0, static_cast<int>(mList.size()));
    const Buff& card = offer();
    required(sprite_m, *this, "sprite_m").sprite = card.icon;
    required(str1, *this, "str1").text = card.name;
    required(str2, *this, "str2").text = card.whats_this;
}

void BuffObj::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Player") || playerinTrigger) return;
    playerinTrigger = true;
    showOffer(true);
}

void BuffObj::OnTriggerExit2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Player") || !playerinTrigger) return;
    playerinTrigger = false;
    showOffer(false);
}

void BuffObj::Update() {
    const Input* input = scene().system<Input>();
    if (!input) throw std::logic_error(gameObject().path() + ": BuffObj: the scene has no Input system");
    if (alive && playerinTrigger && input->getKeyDown(Key::W)) take();
}

void BuffObj::Jiaohu() {
    if (alive && playerinTrigger) take();
}

void BuffObj::showOffer(bool shown) {
    // A panel or button that is already gone is skipped, so hiding works for a linked pickup in
    // any state.
    if (GameObject* panel = canvas.get()) panel->SetActive(shown);
    if (GameObject* button = butt.get()) button->SetActive(shown);
}

void BuffObj::destroyLinked(const ObjectRef& linked) {
    GameObject* object = linked.get();
    // Unset and gone links are ignored, and so is an object already destroyed that the handle
    // still reaches.
    if (!object || object->isDestroyed()) return;
    // A linked pickup's panel may lie outside it, as this one's may: hidden, not left on screen.
    if (auto* pickup = object->GetComponent<BuffObj>()) pickup->showOffer(false);
    // The linked pickup does not go through take, so its card is not added.
    scene().destroy(*object);
}

// The panel and button are hidden before the destroy: when they are not children of the pickup
// they would stay on screen, and the button would call a behaviour that is gone.
void BuffObj::take() {
    destroyLinked(guanlian1);
    destroyLinked(guanlian2);
    // Cleared before the card is added: if the key and the button both fire before the pickup is
    // gone, the second call fails its alive test and the card counts once.
    alive = false;
    applyBuff(offer(), required(bullet, *this, "bullet"));
    showOffer(false);
    scene().destroy(gameObject());
}

} // namespace hex
