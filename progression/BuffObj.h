#pragma once
// An upgrade pickup: offers one card drawn from its list before its first frame (its icon on
// `sprite_m`, its title and description on the panel), shows the panel and the take button while
// the witch stands in its trigger area, and is taken once, by the W key or by the button
// (`Jiaohu`), while it is `alive`. Taking it hides its panel and button, destroys the linked
// pickups (three pickups linked to each other make a choice of one), adds the card to the stat
// sheet on "Player" and destroys the pickup.
//
// The card list may not be empty: the loader refuses it (ProgressionSceneRules). Needs
// `sprite_m`, `str1`, `str2`, `canvas` and `butt`; `guanlian1` and `guanlian2` may be unset or gone.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "progression/Buff.h"

namespace hex {

class Bullet;
class Collider2D;
class SpriteRenderer;
class Text;

class BuffObj : public Behaviour {
public:
    static const ComponentType& type();

    bool playerinTrigger = false;
    std::vector<Buff> mList; // the candidate cards
    Ref<Bullet> bullet;      // the stat sheet, found on "Player" before the first frame
    bool alive = false;
    int kind = 0; // index in mList of the card on offer
    Ref<SpriteRenderer> sprite_m;
    ObjectRef guanlian1, guanlian2; // destroyed with this pickup when it is taken
    ObjectRef canvas;               // info panel
    Ref<Text> str1;                 // card title
    Ref<Text> str2;                 // card description
    ObjectRef butt;                 // take button

    void Jiaohu();

    void Awake();
    void Start();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);
    void OnTriggerExit2D(Collider2D& other);

    // The card on offer; only after the first frame.
    const Buff& offer() const { return mList.at(static_cast<std::size_t>(kind)); }

private:
    void take();
    void showOffer(bool shown);
    void destroyLinked(const ObjectRef& linked);
};

} // namespace hex
