#pragma once
// What the page around the browser build (its scripts, the browser test) can read of the running
// game. The exported C function hexgun_state() answers one JSON object:
//
//   {"frames": 812, "paused": false, "screen": [2402, 1082],
//    "witch": [4.0, 8.75] (null without one), "onFloor": true,
//    "controls": {"JumpButton": [x, y, width, height], ...},
//    "buttons": {"PauseButton": [x, y, width, height], "ResumeButton": [...], ...}}
//
// frames: frames the scene has run; screen: the drawing in pixels; controls: every touch control
// on a canvas, by object name, in screen pixels (top-left corner, y down) whether shown or not;
// buttons: the buttons of the screens over the game (the pause button, the menus) that are in
// play now, placed the same way.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace hex {

class Scene;

struct LoopState {
    std::uint64_t frames = 0;
    bool paused = false;
    glm::vec2 screen{0.0f};
};

// `screens` (may be null) is the scene of the menus drawn over the game.
nlohmann::json pageState(const Scene& scene, const LoopState& loop, const Scene* screens = nullptr);

// Sets what hexgun_state() reports from now on; until then it answers null.
void publishPageState(std::function<nlohmann::json()> state);

} // namespace hex

extern "C" const char* hexgun_state();
