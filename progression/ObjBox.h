#pragma once
// A treasure box: shows its buy button while the witch stands in its trigger area and it is
// unbought; `Huoqu` (the button) buys it when the stat sheet on "Player" holds at least `price`:
// the money is taken, the item of its `kind` (1 to 4: `objbuff` .. `objbuff4`) is made at the box
// as its child, the panel and button are hidden and the first child plays the state "Box". A
// bought box stays, open, and can never be bought again.
//
// Kind 4 is cursed: buying it shows the warning `wenzi` for 3 s and releases `zuzhouboci` bursts
// of three objects from `zuzhouPool`, 0.3 s apart, each within 3 units of the curse centre
// `zuzhou`. Enemies released there need room: put the centre where three units round it are clear.
//
// The loader refuses a kind outside 1 to 4, an unset item template for the kind, and for kind 4
// an unset warning, centre or pool (ProgressionSceneRules), so no purchase takes the money and
// gives nothing. Needs `canvas`, `butt` and a first child with an Animator.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace hex {

class Bullet;
class Collider2D;
class ObjPoolNew;
class Text;

class ObjBox : public Behaviour {
public:
    static const ComponentType& type();
    static constexpr int kCursedKind = 4;

    bool playerinTrigger = false;
    bool alive = false;
    TemplateRef objbuff, objbuff2, objbuff3, objbuff4; // the item of kinds 1 to 4
    int price = 0;
    int kind = 0;
    ObjectRef player; // found before the first frame: "Player"
    ObjectRef canvas; // info panel, shown until the box is bought
    ObjectRef butt;   // buy button
    ObjectRef wenzi;  // warning of a cursed box
    ObjectRef zuzhou; // curse centre
    Ref<ObjPoolNew> zuzhouPool;
    int zuzhouboci = 0; // bursts of the curse
    // Optional: a label the box writes its price on ("50$"), as the money display writes money.
    Ref<Text> priceText;

    void Huoqu();

    void Awake();
    void Start();
    void OnTriggerEnter2D(Collider2D& other);
    void OnTriggerExit2D(Collider2D& other);

private:
    Routine Wenzixianshi();
    Routine Zuzhou();
    const Template& item() const;
};

} // namespace hex
