#pragma once
// The player's own settings: sound volumes, key and gamepad bindings, the window, the size of
// the interface, the on-screen touch layout, comfort options (screen shake, flashes) and a frame
// rate cap that saves battery. Defaults are what a new player gets; every number has a range,
// and a settings file outside it is refused as damaged (see SettingsFile).
//
// The file is one JSON object, each key optional (a key left out keeps its default):
//   { "musicVolume": 0.7, "effectsVolume": 1, "hudScale": 1, "shakeScale": 1, "flashScale": 1,
//     "fullscreen": false, "batteryCap": false,
//     "window": { "x": 80, "y": 60, "width": 1280, "height": 720 },
//     "keyboard": { "left": ["A", "Left"], "right": ["D", "Right"], "jump": ["Space", "Up"],
//                   "interact": ["W", "Down"] },
//     "gamepad": { "left": ["dpleft"], "right": ["dpright"], "jump": ["a"], "interact": ["x", "y"] },
//     "touch": { "leftHanded": false,
//                "controls": { "JumpButton": { "offset": [0, 0], "scale": 1, "opacity": 1 } } } }
#include <map>
#include <optional>
#include <span>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/KeyBindings.h"

namespace hex {

// Where the window sat last, in the desktop's screen coordinates.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// One on-screen control as the player moved it: `offset` in canvas units from where the HUD
// puts it, `scale` of its size, `opacity` of its pictures.
struct ControlLayout {
    static constexpr float kMinScale = 0.5f, kMaxScale = 2.0f;
    // A control the player cannot see any more cannot be found to be brought back.
    static constexpr float kMinOpacity = 0.2f;
    static constexpr float kMaxOffset = 4000.0f; // canvas units: well off any screen
    glm::vec2 offset{0.0f};
    float scale = 1.0f;
    float opacity = 1.0f;
    bool operator==(const ControlLayout&) const = default;
};

struct TouchLayout {
    bool leftHanded = false;                       // the controls mirrored left to right
    std::map<std::string, ControlLayout> controls; // by the control's object name
    // The control's layout, or the default one when the player never moved it.
    ControlLayout of(const std::string& control) const;
    bool operator==(const TouchLayout&) const = default;
};

struct Settings {
    float musicVolume = 0.7f;
    float effectsVolume = 1.0f;
    float hudScale = 1.0f;
    float shakeScale = 1.0f;
    float flashScale = 1.0f;
    bool fullscreen = false;
    bool batteryCap = false; // at most kBatteryFps frames a second
    std::optional<WindowPlace> window;
    KeyBindings keys = KeyBindings::defaults();
    TouchLayout touch;

    static constexpr int kBatteryFps = 30;

    // The settings a screen may change by name (a slider's or a toggle's `setting` field).
    struct Number {
        const char* name;
        float Settings::*member;
        float min, max;
    };
    struct Switch {
        const char* name;
        bool Settings::*member;
    };
    static std::span<const Number> numbers();
    static std::span<const Switch> switches();
    static const Number* findNumber(std::string_view name);
    static const Switch* findSwitch(std::string_view name);

    bool operator==(const Settings&) const = default;
};

nlohmann::json settingsToJson(const Settings& settings);
// Throws SceneError "<where>: <key path>: ..." for a key it does not know, a value of the wrong
// kind or one outside its range.
Settings settingsFromJson(const nlohmann::json& json, const std::string& where);

} // namespace hex
