#pragma once
// What the screens around the game (the pause menu, the settings, the layout editor, a banner)
// share with the window loop: whether play is paused, requests the loop carries out (a restart,
// a remap waiting for its key), the player's settings, lines a banner shows, and where the
// game's touch controls sit on screen for the layout editor. A system of the screens' own scene;
// the loop reads and writes it between frames.
//
// Nothing here knows the game: the window loop restarts by loading scene 0 again, the app
// decides what a banner says and how settings reach the game scene.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/settings/Settings.h"
#include "platform/ui/UiRect.h"

namespace hex {

class GameShell : public SceneSystem {
public:
    GameShell() = default;
    explicit GameShell(Settings settings) : settings_(std::move(settings)) {}

    bool paused() const { return paused_; }
    void pause() { paused_ = true; }
    void resume();

    // Taken once by the loop: it restarts the run (and play resumes).
    void requestRestart() { restart_ = true; }
    bool takeRestart() { return std::exchange(restart_, false); }

    const Settings& settings() const { return settings_; }
    // For a change: the loop applies and saves the settings once the frame is over.
    Settings& editSettings() {
        settingsChanged_ = true;
        return settings_;
    }
    bool takeSettingsChanged() { return std::exchange(settingsChanged_, false); }

    // A remap screen waits for the next key or button of `device` to bind to `key`. While it
    // waits the loop sends keys to the screens' RawInput instead of the game, and Esc cancels.
    struct Listening {
        BindingDevice device;
        Key key;
    };
    void listenFor(BindingDevice device, Key key) { listening_ = Listening{device, key}; }
    void stopListening() { listening_.reset(); }
    const std::optional<Listening>& listening() const { return listening_; }

    // Whose key names prompts show now (the window loop follows the devices the player uses).
    void setPromptDevice(BindingDevice device) { promptDevice_ = device; }
    BindingDevice promptDevice() const { return promptDevice_; }

    // Screens opened over the pause menu, each over the last (the settings, then the remap
    // screen from them): Esc goes back one screen rather than resuming.
    void openSubScreen() { ++subScreens_; }
    int subScreenDepth() const { return subScreens_; }
    // Esc or Start: cancels a remap, leaves the top screen, or toggles the pause.
    void back();

    // A banner's lines; each call is a new showing.
    void announce(std::vector<std::string> lines);
    const std::vector<std::string>& announcement() const { return announcement_; }
    std::uint64_t announcements() const { return announcements_; }

    // While the layout editor is open the game's touch controls show whatever device is in use,
    // so the player sees what the boxes move.
    void setEditingTouchLayout(bool editing) { editingTouchLayout_ = editing; }
    bool editingTouchLayout() const { return editingTouchLayout_; }

    // The game's touch controls as drawn now, for the layout editor, kept up by the app.
    struct ControlPlace {
        std::string name;
        UiRect screen;           // pixels, y down
        float unitPixels = 1.0f; // screen pixels per canvas unit of the control's canvas
    };
    std::vector<ControlPlace> controls;

private:
    bool paused_ = false;
    bool restart_ = false;
    bool settingsChanged_ = false;
    int subScreens_ = 0;
    bool editingTouchLayout_ = false;
    BindingDevice promptDevice_ = BindingDevice::Keyboard;
    Settings settings_;
    std::optional<Listening> listening_;
    std::vector<std::string> announcement_;
    std::uint64_t announcements_ = 0;
};

} // namespace hex
