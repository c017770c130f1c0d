/*
 * Chooses which menu object is active from the GameShell's state. The shell owns whether play is
 * paused and how many sub-screens are open; this class adds only which screens those are, in a
 * stack. The operations change the shell first and then call show(), which trims the stack to the
 * shell's depth and switches the objects, leaving exactly one of the five active. Update() calls
 * show() too, which picks up changes made to the shell elsewhere.
 */
#include "app/menu/PauseMenu.h"

#include "app/menu/ShellAccess.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& PauseMenu::type() {
    static const DescribedType d = Describe<PauseMenu>("PauseMenu")
                                       .field("pausePanel", &PauseMenu::pausePanel)
                                       .field("settingsPanel", &PauseMenu::settingsPanel)
                                       .field("remapPanel", &PauseMenu::remapPanel)
                                       .field("touchEditor", &PauseMenu::touchEditor)
                                       .field("pauseButton", &PauseMenu::pauseButton)
                                       .op("Pause", &PauseMenu::Pause)
                                       .op("Resume", &PauseMenu::Resume)
                                       .op("Restart", &PauseMenu::Restart)
                                       .op("OpenSettings", &PauseMenu::OpenSettings)
                                       .op("OpenRemap", &PauseMenu::OpenRemap)
                                       .op("OpenTouchEditor", &PauseMenu::OpenTouchEditor)
                                       .op("Back", &PauseMenu::Back)
                                       .done();
    return d.type;
}

void PauseMenu::Awake() {
    required(pausePanel, *this, "pausePanel");
    required(settingsPanel, *this, "settingsPanel");
    required(remapPanel, *this, "remapPanel");
    required(touchEditor, *this, "touchEditor");
    required(pauseButton, *this, "pauseButton");
    shellOf(*this);
    show();
}

void PauseMenu::Pause() {
    shellOf(*this).pause();
    show();
}

void PauseMenu::Resume() {
    shellOf(*this).resume();
    show();
}

// Only asks the shell for the restart; what is shown catches up through Update().
void PauseMenu::Restart() {
    shellOf(*this).requestRestart();
}

// The stack is not popped here: show() does it once the shell's depth has gone down.
void PauseMenu::Back() {
    shellOf(*this).back();
    show();
}

// The shell must be paused and its depth raised before show() runs, because show() empties the
// stack when play is not paused and drops entries beyond the depth. Pushing without
// openSubScreen() would lose the new screen at once.
void PauseMenu::open(Screen screen) {
    GameShell& shell = shellOf(*this);
    shell.pause();
    shell.openSubScreen();
    stack_.push_back(screen);
    show();
}

void PauseMenu::show() {
    const GameShell& shell = shellOf(*this);
    if (!shell.paused()) stack_.clear();
    // With Settings and Remap on the stack and a shell depth of 1, Remap is dropped and Settings
    // shows again. At depth 0 the stack is empty and the pause panel shows.
    while (static_cast<int>(stack_.size()) > shell.subScreenDepth())
        stack_.pop_back();
    const bool paused = shell.paused();
    const Screen shown = screen();
    required(pausePanel, *this, "pausePanel").SetActive(paused && shown == Screen::None);
    required(settingsPanel, *this, "settingsPanel").SetActive(paused && shown == Screen::Settings);
    required(remapPanel, *this, "remapPanel").SetActive(paused && shown == Screen::Remap);
    required(touchEditor, *this, "touchEditor").SetActive(paused && shown == Screen::TouchEditor);
    required(pauseButton, *this, "pauseButton").SetActive(!paused);
}

} // namespace hex
