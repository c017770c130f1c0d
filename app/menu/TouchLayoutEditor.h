#pragma once
// The touch layout editor: a box for each of the game's touch controls where it sits now (the
// GameShell's list, which the app keeps up), named after it. Dragging a box moves its control;
// the operations work on the box last touched: "Bigger" and "Smaller" scale it by `scaleStep`,
// "MoreOpaque" and "LessOpaque" change its opacity by `opacityStep`, both held to the ranges of
// ControlLayout; "Mirror" flips the whole layout for the left hand, "ResetLayout" puts every
// control back where the HUD has it. Every change goes straight into the settings, so the game
// underneath shows it at once.
//
// Its object needs a widget (the boxes are laid out in its rect) and the screens' systems.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/serial/Codecs.h"

namespace hex {

class Image;
class Text;

class TouchLayoutEditor : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    Color boxColor{1.0f, 1.0f, 1.0f, 0.25f};
    Color selectedColor{1.0f, 0.85f, 0.3f, 0.5f};
    int fontSize = 20;
    float scaleStep = 0.1f;   // above 0
    float opacityStep = 0.1f; // above 0
    Ref<Text> selectedText;   // may be unset: names the box the operations work on

    void Bigger() { scaleBy(scaleStep); }
    void Smaller() { scaleBy(-scaleStep); }
    void MoreOpaque() { fadeBy(opacityStep); }
    void LessOpaque() { fadeBy(-opacityStep); }
    void Mirror();
    void ResetLayout();

    const std::string& selected() const { return selected_; }

    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();

private:
    struct Box {
        std::string control;
        ObjectRef object;
    };
    void build();
    void place();
    void scaleBy(float step);
    void fadeBy(float step);

    std::vector<Box> boxes_;
    std::string selected_;
    std::string dragging_;
    glm::vec2 dragFrom_{0.0f};
};

} // namespace hex
