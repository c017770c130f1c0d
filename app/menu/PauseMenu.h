#pragma once
// The pause menu and the screens behind it. Shows `pausePanel` while play is paused and no
// other screen is open, one of `settingsPanel`, `remapPanel` and `touchEditor` while it is, and
// `pauseButton` (the touch controls' pause button) only while playing. What is shown follows
// the GameShell every frame, so Esc, Start and a lost focus, which the window loop hands to the
// shell, open and close the same screens the buttons do.
//
// Operations for the buttons: "Pause", "Resume", "Restart" (the restart button confirms by a
// hold, see HoldToConfirm), "OpenSettings", "OpenRemap", "OpenTouchEditor", "Back".
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class PauseMenu : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef pausePanel;
    ObjectRef settingsPanel;
    ObjectRef remapPanel;
    ObjectRef touchEditor;
    ObjectRef pauseButton;

    void Pause();
    void Resume();
    void Restart();
    void OpenSettings() { open(Screen::Settings); }
    void OpenRemap() { open(Screen::Remap); }
    void OpenTouchEditor() { open(Screen::TouchEditor); }
    void Back();

    // Needs every panel set and the screens' GameShell: std::logic_error otherwise.
    void Awake();
    void Update() { show(); }

    enum class Screen { None, Settings, Remap, TouchEditor };
    Screen screen() const { return stack_.empty() ? Screen::None : stack_.back(); }

private:
    void open(Screen screen);
    void show();

    std::vector<Screen> stack_; // as deep as the shell's sub-screens
};

} // namespace hex
