#pragma once
// What the bot sees of a frame, taken the way a player takes it in: the witch and where she
// stands, the enemies on the camera's screen (and whether a wall hides them), the things in the level she can
// use (an upgrade card, a closed chest and its price, a challenge flag, a dormant turret with its
// prompt), the buttons on screen now, her money on the HUD and the terrain just ahead of her
// (floor rays on the scene's physics, as her own floor rays see it; whether the wall there is
// brick, which a player tells by its look).
#include <glm/vec2.hpp>
#include <vector>

namespace hex {

class Button;
class Scene;

struct SeenEnemy {
    glm::vec2 position{0.0f};
    bool visible = false;   // no wall between her and it
    bool stompable = false; // round on top: landing on it hurts it, not her
};

enum class UseKind { Pickup, Box, Survival, BossChallenge, Turret };

struct SeenUse {
    UseKind kind = UseKind::Pickup;
    glm::vec2 position{0.0f};
    int price = 0; // boxes only
};

struct SeenButton {
    Button* button = nullptr;
    UseKind owner = UseKind::Pickup;
    int price = 0;
};

struct Senses {
    bool havePlayer = false;
    glm::vec2 me{0.0f};
    bool onFloor = false;
    int money = 0;
    bool challengeRunning = false; // the HUD's countdown shows
    std::vector<SeenEnemy> enemies;
    std::vector<SeenUse> uses;
    std::vector<SeenButton> buttons;
    // Index 0 looks left, 1 right.
    bool wallAhead[2] = {false, false};
    // Brick in her way on each side, cell centres: ahead (next to her and a step farther) at her
    // knees, her head and above her head, and the two cells over her (a low brick ceiling keeps
    // her from jumping a step). Brick breaks under fire.
    std::vector<glm::vec2> bricks[2];
    bool gapAhead[2] = {false, false};

    static int side(float direction) { return direction < 0.0f ? 0 : 1; }
};

Senses look(Scene& scene);

} // namespace hex
