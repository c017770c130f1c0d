/*
 * Lays a box over each touch control in the shell's list and turns pointer drags and button
 * operations into edits of the touch settings. Enabling raises the shell's editing flag and builds
 * the boxes; each Update then handles the pointer and ends in place(), which rereads the control
 * rects. A drag therefore changes the settings, and the box follows once the shell's list shows
 * the control's new place. Boxes, selection and drag hold control names, which are looked up in
 * the list again whenever a rect is needed.
 */
#include "app/menu/TouchLayoutEditor.h"

#include <algorithm>

#include "app/menu/ShellAccess.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

// NaN fails this comparison too, so it is refused along with zero and negative steps.
bool aboveZero(float v) {
    return v > 0.0f;
}

} // namespace

const ComponentType& TouchLayoutEditor::type() {
    static const DescribedType d =
        Describe<TouchLayoutEditor>("TouchLayoutEditor")
            .field("boxColor", &TouchLayoutEditor::boxColor)
            .field("selectedColor", &TouchLayoutEditor::selectedColor)
            .field("fontSize", &TouchLayoutEditor::fontSize)
            .fieldsOf(
                FieldTable{{checkedField<TouchLayoutEditor>("scaleStep", &TouchLayoutEditor::scaleStep,
                                                            aboveZero, "expected a number above 0"),
                            checkedField<TouchLayoutEditor>("opacityStep", &TouchLayoutEditor::opacityStep,
                                                            aboveZero, "expected a number above 0")}})
            .field("selectedText", &TouchLayoutEditor::selectedText)
            .op("Bigger", &TouchLayoutEditor::Bigger)
            .op("Smaller", &TouchLayoutEditor::Smaller)
            .op("MoreOpaque", &TouchLayoutEditor::MoreOpaque)
            .op("LessOpaque", &TouchLayoutEditor::LessOpaque)
            .op("Mirror", &TouchLayoutEditor::Mirror)
            .op("ResetLayout", &TouchLayoutEditor::ResetLayout)
            .done();
    return d.type;
}

void TouchLayoutEditor::Awake() {
    // place() dereferences this widget without a check of its own.
    requirePart(*this, GetComponent<Widget>() != nullptr,
                "a widget on its object (the boxes are laid out in it)");
    shellOf(*this);
    rawInputOf(*this);
}

// Placing right after building gives the new boxes their size, colour and label before the first
// Update.
void TouchLayoutEditor::OnEnable() {
    shellOf(*this).setEditingTouchLayout(true);
    build();
    place();
}

// Asks the scene directly because shellOf() would throw once the shell is gone. The boxes stay
// until the next build().
void TouchLayoutEditor::OnDisable() {
    // Also called while the screens' scene is taken down, its systems perhaps first.
    if (GameShell* shell = scene().system<GameShell>()) shell->setEditingTouchLayout(false);
}

void TouchLayoutEditor::build() {
    // The game's controls may differ after a restart or another scene: boxes are made afresh.
    for (Box& box : boxes_)
        if (GameObject* o = box.object.get()) scene().destroy(*o);
    // Only the boxes are forgotten: selected_ is kept, so the same control is still chosen when
    // the editor opens again.
    boxes_.clear();
    for (const GameShell::ControlPlace& control : shellOf(*this).controls) {
        GameObject& o = scene().createObject(control.name, &transform());
        Image* image = o.AddComponent<Image>();
        // place() measures box positions from the area's rect minimum, which this anchor has to
        // match.
        image->anchor = {0.0f, 0.0f};
        GameObject& name = scene().createObject("Name", &o.transform());
        Text* text = name.AddComponent<Text>();
        text->fontSize = fontSize;
        scene().awaken(o);
        boxes_.push_back({control.name, ObjectRef(&o)});
    }
}

void TouchLayoutEditor::place() {
    const Widget& area = *GetComponent<Widget>();
    const Canvas* canvas = area.canvas();
    // Without a canvas screen pixels can't be converted, so the boxes keep their last places.
    if (!canvas) return;
    const auto& controls = shellOf(*this).controls;
    const glm::vec2 origin = area.rect().min;
    for (Box& box : boxes_) {
        GameObject* o = box.object.get();
        if (!o) continue;
        const auto control =
            std::find_if(controls.begin(), controls.end(),
                         [&](const GameShell::ControlPlace& c) { return c.name == box.control; });
        Image* image = o->GetComponent<Image>();
        if (control == controls.end()) {
            // Hidden rather than destroyed: if the control is listed again, the colour set below
            // makes the box visible.
            image->color.a = 0.0f;
            continue;
        }
        // The control's screen rect in this canvas's units (y up).
        const glm::vec2 a = canvas->screenToCanvas(control->screen.min);
        const glm::vec2 b = canvas->screenToCanvas(control->screen.max);
        // The y flip swaps the corners' order: on a 720-high canvas at scale 1, screen y 100 to
        // 200 becomes 620 to 520. Sorting each axis keeps the size positive.
        const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        image->size = hi - lo;
        image->color = box.control == selected_ ? selectedColor : boxColor;
        // The position is the box's centre relative to the area: corners (100, 520) and (200, 620)
        // with origin (20, 20) give (130, 550).
        o->transform().setLocalPosition(glm::vec3((lo + hi) * 0.5f - origin, 0.0f));
        if (!o->transform().children().empty())
            if (Text* label = o->transform().children().front()->gameObject().GetComponent<Text>()) {
                label->size = image->size;
                label->text = box.control;
            }
    }
    if (Text* text = selectedText.get()) text->text = selected_;
}

// The order matters: a press picks the box, a release ends the drag, and only then is movement
// applied. A press and release within one frame thus selects without moving, and movement arriving
// in the release frame is dropped.
void TouchLayoutEditor::Update() {
    const RawInput& raw = rawInputOf(*this);
    GameShell& shell = shellOf(*this);
    if (raw.pointerWentDown()) {
        // selected_ is left alone, so a press outside the boxes, such as on a button, keeps the
        // control the operations work on.
        dragging_.clear();
        // The topmost box: the last made, as they draw in that order.
        for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
            if (const GameObject* o = it->object.get())
                if (o->GetComponent<Widget>()->containsScreenPoint(raw.pointerDownAt())) {
                    selected_ = dragging_ = it->control;
                    // Starts from where the press happened, not the current pointer, so movement
                    // made since then within the same frame counts.
                    dragFrom_ = raw.pointerDownAt();
                    break;
                }
    }
    if (!raw.pointerHeld()) dragging_.clear();
    if (!dragging_.empty() && raw.pointer() != dragFrom_) {
        const auto control =
            std::find_if(shell.controls.begin(), shell.controls.end(),
                         [&](const GameShell::ControlPlace& c) { return c.name == dragging_; });
        // unitPixels is a divisor below, so a control without a positive value is not moved.
        if (control != shell.controls.end() && control->unitPixels > 0.0f) {
            Settings& s = shell.editSettings();
            ControlLayout layout = s.touch.of(dragging_);
            // With unitPixels 50, a pointer moved 100 right and 25 down gives (2, 0.5), then (2,
            // -0.5) after the y flip, and (-2, -0.5) when left-handed.
            glm::vec2 move = (raw.pointer() - dragFrom_) / control->unitPixels;
            move.y = -move.y;                         // screen y runs down, the canvas's up
            if (s.touch.leftHanded) move.x = -move.x; // the offsets are kept as for the right hand
            layout.offset = glm::clamp(layout.offset + move, glm::vec2(-ControlLayout::kMaxOffset),
                                       glm::vec2(ControlLayout::kMaxOffset));
            s.touch.controls[dragging_] = layout;
        }
        // Advances even when the offset was clamped or the control was not found, so each movement
        // is applied at most once and a skipped one causes no jump later.
        dragFrom_ = raw.pointer();
    }
    place();
}

// The step is added, not multiplied: 1.0 with a step of 0.1 becomes 1.1, if the range allows it.
// With nothing selected the settings are not touched.
void TouchLayoutEditor::scaleBy(float step) {
    if (selected_.empty()) return;
    Settings& s = shellOf(*this).editSettings();
    ControlLayout layout = s.touch.of(selected_);
    layout.scale = std::clamp(layout.scale + step, ControlLayout::kMinScale, ControlLayout::kMaxScale);
    s.touch.controls[selected_] = layout;
}

void TouchLayoutEditor::fadeBy(float step) {
    if (selected_.empty()) return;
    Settings& s = shellOf(*this).editSettings();
    ControlLayout layout = s.touch.of(selected_);
    // The clamp can swallow part of a step: 0.95 plus 0.1 is held to 1.0, and a step back then
    // gives 0.9.
    layout.opacity = std::clamp(layout.opacity + step, ControlLayout::kMinOpacity, 1.0f);
    s.touch.controls[selected_] = layout;
}

// Stored offsets stay as they are, since Update() keeps them in right-handed terms whichever hand
// is set.
void TouchLayoutEditor::Mirror() {
    Settings& s = shellOf(*this).editSettings();
    s.touch.leftHanded = !s.touch.leftHanded;
}

// Drops the offset, scale and opacity stored for every control as well as the mirroring; the
// selection stays.
void TouchLayoutEditor::ResetLayout() {
    Settings& s = shellOf(*this).editSettings();
    s.touch.controls.clear();
    s.touch.leftHanded = false;
}

} // namespace hex
