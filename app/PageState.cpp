/*
 * Builds a JSON snapshot of the running game and hands it to the page as a C string.
 * publishPageState() stores a callback, and hexgun_state() runs it at each call, so the page reads
 * the state of that moment; whatever the callback uses must live until another one is published.
 */
#include "app/PageState.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchStick.h"
#include "player/PlayerCtrl.h"

namespace hex {
namespace {

// Created on first use and empty until something is published; publishing an empty function makes
// the answer null again.
std::function<nlohmann::json()>& published() {
    static std::function<nlohmann::json()> state;
    return state;
}

const Widget* touchControlOf(const GameObject& o) {
    const Widget* widget = o.GetComponent<Button>();
    if (!widget) widget = o.GetComponent<TouchStick>();
    return widget && widget->touchControl && widget->canvas() ? widget : nullptr;
}

} // namespace

nlohmann::json pageState(const Scene& scene, const LoopState& loop, const Scene* screens) {
    // Every key is present from the start, so a reader finds the same shape with no player, no
    // controls or no screens.
    nlohmann::json state = {{"frames", loop.frames},
                            {"paused", loop.paused},
                            {"screen", {loop.screen.x, loop.screen.y}},
                            {"witch", nullptr},
                            {"onFloor", false},
                            {"controls", nlohmann::json::object()},
                            {"buttons", nlohmann::json::object()}};
    if (const GameObject* witch = scene.find("Player"); witch && witch->activeInHierarchy()) {
        const glm::vec3 p = witch->transform().position();
        state["witch"] = {p.x, p.y};
        if (const auto* ctrl = witch->GetComponent<PlayerCtrl>()) state["onFloor"] = ctrl->onfloor;
    }
    for (const GameObject* o : scene.objects())
        if (const Widget* control = touchControlOf(*o)) {
            const UiRect r = control->screenRect();
            // Names are the keys: of two controls with the same name, the later in object order is
            // reported.
            state["controls"][o->name()] = {r.min.x, r.min.y, r.size().x, r.size().y};
        }
    if (screens)
        for (const GameObject* o : screens->objects())
            if (const Button* button = o->GetComponent<Button>();
                button && o->activeInHierarchy() && button->canvas()) {
                const UiRect r = button->screenRect();
                state["buttons"][o->name()] = {r.min.x, r.min.y, r.size().x, r.size().y};
            }
    return state;
}

void publishPageState(std::function<nlohmann::json()> state) {
    published() = std::move(state);
}

} // namespace hex

const char* hexgun_state() {
    // Static, so the returned pointer outlives the call; the next call overwrites the text, so a
    // caller must copy what it wants to keep.
    static std::string text;
    text = hex::published() ? hex::published()().dump() : "null";
    return text.c_str();
}
