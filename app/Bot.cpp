#include "app/Bot.h"

#include <cmath>
#include <limits>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace hex {

std::optional<BotKind> botFromName(std::string_view name) {
    if (name == "idle") return BotKind::Idle;
    if (name == "random") return BotKind::Random;
    if (name == "play") return BotKind::Play;
    return std::nullopt;
}

void Bot::drive(Scene& scene) {
    ++frame_;
    if (kind_ == BotKind::Random) mash(scene);
    if (kind_ == BotKind::Play) play(scene);
}

void Bot::mash(Scene& scene) {
    Input& input = *scene.system<Input>();
    if (frame_ % 15 != 0) return; // a new decision four times a second at 60 frames per second
    auto coin = [&] { return (rng_() & 1u) != 0; };
    auto axis = [&] { return static_cast<float>(static_cast<int>(rng_() % 201u) - 100) / 100.0f; };
    for (Key key : {Key::A, Key::D, Key::Space, Key::W}) {
        if (coin())
            input.pressKey(key);
        else
            input.releaseKey(key);
    }
    input.setStick(Stick::Left, coin() ? glm::vec2(axis(), axis()) : glm::vec2(0.0f));
    input.setStick(Stick::Right, coin() ? glm::vec2(axis(), axis()) : glm::vec2(0.0f));
    input.setStick(Stick::Skill, (rng_() % 8u) == 0 ? glm::vec2(axis(), axis()) : glm::vec2(0.0f));
}

void Bot::play(Scene& scene) {
    Input& input = *scene.system<Input>();
    GameObject* player = scene.find("Player");
    if (!player) return;
    const glm::vec3 me = player->transform().position();
    const GameObject* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy() || o->tag() != "Enemy") continue;
        const glm::vec3 d = o->transform().position() - me;
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            target = o;
        }
    }
    if (!target) {
        input.setStick(Stick::Left,
                       glm::vec2(std::sin(static_cast<float>(frame_) / 120.0f) > 0 ? 1.0f : -1.0f, 0.0f));
        input.setStick(Stick::Right, glm::vec2(0.0f));
        return;
    }
    const glm::vec3 d = target->transform().position() - me;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Keep some distance: close in when far, back off when near.
    const float run =
        length > 6.0f ? (d.x > 0 ? 1.0f : -1.0f) : (length < 3.0f ? (d.x > 0 ? -1.0f : 1.0f) : 0.0f);
    input.setStick(Stick::Left, glm::vec2(run, 0.0f));
    input.setStick(Stick::Right, length > 0 ? glm::vec2(d.x / length, d.y / length) : glm::vec2(0.0f));
    if (frame_ % 50 == 0) input.pressKey(Key::Space);
    if (frame_ % 50 == 5) input.releaseKey(Key::Space);
}

} // namespace hex
