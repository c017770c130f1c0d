/*
 * Moves a menu focus by direction and passes confirms on to the focused widget. Each Update()
 * first drops a focus that no longer holds, then handles this frame's move or confirm, then
 * reports the confirm's held state to a HoldToConfirm, and last places the highlight. The set of
 * targets is gathered afresh from the scene each time it is needed, so screens opening and closing
 * need not tell this behaviour anything.
 */
#include "app/menu/MenuFocus.h"

#include <limits>
#include <vector>

#include "app/menu/HoldToConfirm.h"
#include "app/menu/ShellAccess.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

// What the focus may rest on, in hierarchy order: buttons that take presses and held
// confirmations, on screen now.
std::vector<Widget*> focusable(const Scene& scene) {
    std::vector<Widget*> out;
    for (GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        Widget* w = o->GetComponent<Widget>();
        // Without a canvas a widget has no place on screen to move to, and a hidden touch control
        // must not take the focus unseen.
        if (!w || !w->canvas() || hiddenTouchControl(*o, *w->canvas())) continue;
        const Button* button = o->GetComponent<Button>();
        if ((button && button->acceptsPresses()) || o->GetComponent<HoldToConfirm>()) out.push_back(w);
    }
    return out;
}

// Compares pointers without reading through the one asked about.
bool isFocusable(const Scene& scene, const Widget* w) {
    for (const Widget* f : focusable(scene))
        if (f == w) return true;
    return false;
}

} // namespace

const ComponentType& MenuFocus::type() {
    static const DescribedType d = Describe<MenuFocus>("MenuFocus")
                                       .field("highlight", &MenuFocus::highlight)
                                       .field("margin", &MenuFocus::margin)
                                       .done();
    return d.type;
}

void MenuFocus::Awake() {
    GameObject& shown = required(highlight, *this, "highlight");
    requirePart(*this, shown.GetComponent<Image>() != nullptr, "an Image on its highlight");
    rawInputOf(*this);
    shellOf(*this);
    show();
}

// Scores the targets by their centres and takes the lowest. Nothing that way leaves the focus
// where it is, with no wrapping round to the far side; on equal scores the earlier in hierarchy
// order wins.
void MenuFocus::moveFocus(glm::vec2 way) {
    const std::vector<Widget*> targets = focusable(scene());
    if (targets.empty()) return;
    const Widget* from = focused_.get();
    if (!from) {
        // The first move lands on the topmost target (the screen's y runs down).
        Widget* top = targets.front();
        for (Widget* w : targets)
            if (w->screenRect().center().y < top->screenRect().center().y) top = w;
        focused_ = Ref<Widget>(top);
        return;
    }
    const glm::vec2 at = from->screenRect().center();
    Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Widget* w : targets) {
        if (w == from) continue;
        const glm::vec2 d = w->screenRect().center() - at;
        // The part of the distance that lies in the direction of the move. Zero or less means
        // level with the focus or behind it, which rules the target out.
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 0.0f) continue;
        // Straight ahead beats a nearer one off to the side.
        const float across = std::abs(d.x * way.y - d.y * way.x);
        // Sideways distance counts double. Moving right, a target 100 ahead and level scores 100,
        // while one 60 ahead and 40 off scores 60 + 80 = 140, so the level one wins though it is
        // farther ahead.
        const float score = along + 2.0f * across;
        if (score < bestScore) bestScore = score, best = w;
    }
    if (best) focused_ = Ref<Widget>(best);
}

void MenuFocus::Update() {
    const RawInput& raw = rawInputOf(*this);
    // Letting go comes before the move is read, so a move in the same frame starts again from the
    // topmost target.
    if (!shellOf(*this).paused() || raw.pointerWentDown()) focused_ = Ref<Widget>();
    if (focused_ && !isFocusable(scene(), focused_.get())) focused_ = Ref<Widget>(); // its screen closed
    if (const auto& move = raw.moveThisFrame()) {
        switch (*move) {
        case MenuMove::Up:
            moveFocus({0.0f, -1.0f});
            break;
        case MenuMove::Down:
            moveFocus({0.0f, 1.0f});
            break;
        case MenuMove::Left:
            moveFocus({-1.0f, 0.0f});
            break;
        case MenuMove::Right:
            moveFocus({1.0f, 0.0f});
            break;
        // A confirm presses only a widget with a Button; with no focus it does nothing. A
        // HoldToConfirm is served below, by the held state instead.
        case MenuMove::Confirm:
            if (Widget* w = focused_.get())
                if (Button* button = w->GetComponent<Button>()) button->Press();
            break;
        }
    }
    // Done after the move, so the hold goes to the widget focused now. It must be repeated every
    // frame, since HoldToConfirm clears the flag as it reads it.
    if (Widget* w = focused_.get())
        if (HoldToConfirm* hold = w->GetComponent<HoldToConfirm>()) hold->holdByFocus(raw.confirmHeld());
    show();
}

void MenuFocus::show() {
    GameObject& shown = required(highlight, *this, "highlight");
    const Widget* w = focused_.get();
    const Canvas* canvas = w ? w->canvas() : nullptr;
    shown.SetActive(canvas != nullptr);
    if (!canvas) return;
    Image& image = *shown.GetComponent<Image>();
    const UiRect r = w->rect(); // canvas units
    // Anchored at the canvas's zero corner with its pivot in the middle, the image can take the
    // rect's centre as its local position. With a margin of 6, a 100 by 40 widget gets a 112 by 52
    // highlight.
    image.anchor = {0.0f, 0.0f};
    image.pivot = {0.5f, 0.5f};
    image.size = r.size() + glm::vec2(2.0f * margin);
    // The highlight hangs straight off the canvas: its place is the widget's, in canvas units.
    shown.transform().setLocalPosition(glm::vec3(r.center(), 0.0f));
}

} // namespace hex
