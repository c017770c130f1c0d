/*
 * Keeps a record of how a scene's touch controls were authored and writes the player's settings
 * over the live objects from that record. The first apply() on a scene, and the first after its
 * reload count changes, runs record(); then the volumes, camera scales and canvas scales are set
 * and layOut() places each recorded control. Since layOut() computes from recorded numbers and not
 * from the widgets' present state, repeated calls do not pile up. The record holds Refs, so an
 * object that has gone since is skipped when its Ref gives null.
 */
#include "app/SettingsApplier.h"

#include <functional>

#include "platform/core/Scene.h"
#include "platform/media/Audio.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchStick.h"
#include "platform/ui/Widget.h"

namespace hex {
namespace {

Widget* widgetOf(const GameObject& o) {
    return o.GetComponent<Widget>();
}

// Tells a control from a mere picture: record() gives a widget that passes this an entry of its
// own and tries to attach the others to one.
bool interactive(const GameObject& o) {
    return o.GetComponent<Button>() || o.GetComponent<TouchStick>();
}

// Visits the root before its children, which puts a control's own widget first in its parts.
void forSubtree(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (Transform* child : root.transform().children())
        forSubtree(child->gameObject(), visit);
}

} // namespace

// Takes the present positions, sizes and opacities as the authored ones, so it must run before any
// layout has been written to this load of the scene; a second run on a laid-out scene would scale
// what is already scaled.
void SettingsApplier::record(Scene& game) {
    controls_.clear();
    canvases_.clear();
    std::vector<GameObject*> pictures; // touch-control pictures that may lie over a control
    for (GameObject* o : game.objects()) {
        if (Canvas* canvas = o->GetComponent<Canvas>(); canvas && !o->transform().parent())
            canvases_.push_back(Ref<Canvas>(canvas));
        Widget* w = widgetOf(*o);
        if (!w || !w->touchControl || !w->canvas()) continue;
        if (!interactive(*o)) {
            pictures.push_back(o);
            continue;
        }
        Control c{o->name(), Ref<Widget>(w), w->anchor, w->pivot, o->transform().localPosition(), {}, {},
                  0.0f};
        forSubtree(*o, [&](GameObject& part) {
            if (Widget* pw = widgetOf(part))
                c.parts.push_back({Ref<Widget>(pw), part.transform().localPosition(), pw->size, pw->opacity});
        });
        if (TouchStick* stick = o->GetComponent<TouchStick>())
            c.stick = Ref<TouchStick>(stick), c.radius = stick->radius;
        controls_.push_back(std::move(c));
    }
    // Pictures wait for this second pass because one may come before its control in the object
    // list. A match needs the same parent, anchor and local position, and the first control that
    // fits takes the picture.
    for (GameObject* picture : pictures) {
        Widget* w = widgetOf(*picture);
        for (Control& c : controls_)
            if (c.anchor == w->anchor && c.local == picture->transform().localPosition() &&
                picture->transform().parent() == c.root->gameObject().transform().parent()) {
                // Laid as a part of the root's own level: its offset from the root is zero.
                c.parts.push_back({Ref<Widget>(w), glm::vec3(0.0f), w->size, w->opacity});
                break;
            }
    }
    recordedReload_ = game.reloadCount();
    recorded_ = true;
}

// Works out the control's place once, then gives it to the root and to pictures lying over it.
// With a recorded x of -40, an offset of 10 and anchor and pivot x of 1, the right-handed x is
// -30; mirrored, x becomes 30 and anchor and pivot become 0.
void SettingsApplier::layOut(const Control& c, const ControlLayout& layout, bool mirrored) {
    Widget* root = c.root.get();
    if (!root) return;
    // The offset is added before mirroring, so the same stored offset moves the control toward the
    // same screen edge or middle in both hands.
    glm::vec3 local = c.local + glm::vec3(layout.offset, 0.0f);
    glm::vec2 anchor = c.anchor, pivot = c.pivot;
    if (mirrored) {
        local.x = -local.x;
        anchor.x = 1.0f - anchor.x;
        pivot.x = 1.0f - pivot.x;
    }
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        Widget* w = c.parts[i].widget.get();
        if (!w) continue;
        w->size = c.parts[i].size * layout.scale;
        w->opacity = c.parts[i].opacity * layout.opacity;
        if (w == root) continue;
        // Parts inside the control have the root or one of its descendants as parent, so sharing
        // the root's parent marks a picture from the second pass.
        if (w->gameObject().transform().parent() == root->gameObject().transform().parent()) {
            // A picture over the control: it takes the control's place.
            w->anchor = anchor;
            w->pivot = pivot;
            w->gameObject().transform().setLocalPosition(local);
        } else {
            // Distances grow with sizes: a child 20 units from its parent at scale 1.5 goes to 30,
            // which keeps the control's proportions.
            w->gameObject().transform().setLocalPosition(c.parts[i].local * layout.scale);
        }
    }
    root->anchor = anchor;
    root->pivot = pivot;
    root->gameObject().transform().setLocalPosition(local);
    if (TouchStick* stick = c.stick.get()) stick->radius = c.radius * layout.scale;
}

void SettingsApplier::apply(Scene& game, const Settings& s) {
    // A changed reload count means the Refs belong to the load before, while the new objects carry
    // authored values again.
    if (!recorded_ || recordedReload_ != game.reloadCount()) record(game);
    if (Audio* audio = game.system<Audio>()) audio->setVolumes(s.musicVolume, s.effectsVolume);
    for (GameObject* o : game.objects())
        if (Camera* camera = o->GetComponent<Camera>()) {
            camera->shakeScale = s.shakeScale;
            camera->flashScale = s.flashScale;
        }
    for (const Ref<Canvas>& c : canvases_)
        if (Canvas* canvas = c.get()) canvas->hudScale = s.hudScale;
    for (const Control& c : controls_)
        layOut(c, s.touch.of(c.name), s.touch.leftHanded);
}

std::vector<GameShell::ControlPlace> SettingsApplier::controlPlaces() const {
    std::vector<GameShell::ControlPlace> out;
    for (const Control& c : controls_)
        if (const Widget* w = c.root.get())
            if (const Canvas* canvas = w->canvas()) out.push_back({c.name, w->screenRect(), canvas->scale()});
    return out;
}

} // namespace hex
