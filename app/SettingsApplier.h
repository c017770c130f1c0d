#pragma once
// Carries the player's settings into a game scene: the sound mix into its Audio, screen shake
// and flash strength into its cameras, the interface size into its screen canvases (those at
// the top of the hierarchy; labels that float over the level keep theirs), and the touch layout
// into its touch controls. Applied at the start, after every change and after every restart
// (which brings fresh canvases), always from the values the scene file gave, so applying twice
// changes nothing.
//
// The touch layout: each touch control (a widget marked touchControl with a button or a touch
// stick, found by its object name) is moved by its offset, scaled about its pivot (its child
// widgets and a stick's travel with it) and faded by its opacity; a picture marked touchControl
// lying exactly over a control (the bomb's cooldown dial over its button) goes with it. Left-
// handed, every control's place is mirrored across the middle of the screen.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Handle.h"
#include "platform/settings/Settings.h"
#include "platform/ui/GameShell.h"

namespace hex {

class Canvas;
class Scene;
class TouchStick;
class Widget;

class SettingsApplier {
public:
    void apply(Scene& game, const Settings& settings);
    // The game's touch controls where they are drawn now (after fitToScreen), for the editor.
    std::vector<GameShell::ControlPlace> controlPlaces() const;

private:
    struct Part {
        Ref<Widget> widget;
        glm::vec3 local{0.0f}; // relative to the control's root; the root's own below
        glm::vec2 size{0.0f};
        float opacity = 1.0f;
    };
    struct Control {
        std::string name;
        Ref<Widget> root;
        glm::vec2 anchor{0.0f}, pivot{0.0f};
        glm::vec3 local{0.0f};
        std::vector<Part> parts; // the root first
        Ref<TouchStick> stick;
        float radius = 0.0f;
    };
    void record(Scene& game);
    static void layOut(const Control& control, const ControlLayout& layout, bool mirrored);

    std::vector<Control> controls_;
    std::vector<Ref<Canvas>> canvases_; // the screen canvases, which take hudScale
    std::uint64_t recordedReload_ = 0;
    bool recorded_ = false;
};

} // namespace hex
