#include "app/Bot.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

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
    // Drawn one after the other, y first: the two draws as arguments of one call would come in
    // the order each compiler likes (GCC's y first, clang's x first), and a seed would replay
    // another run in the browser build.
    auto stick = [&] {
        const float y = axis();
        const float x = axis();
        return glm::vec2(x, y);
    };
    for (Key key : {Key::A, Key::D, Key::Space, Key::W}) {
        if (coin())
            input.pressKey(key);
        else
            input.releaseKey(key);
    }
    input.setStick(Stick::Left, coin() ? stick() : glm::vec2(0.0f));
    input.setStick(Stick::Right, coin() ? stick() : glm::vec2(0.0f));
    input.setStick(Stick::Skill, (rng_() % 8u) == 0 ? stick() : glm::vec2(0.0f));
}

void Bot::play(Scene& scene) {
    Input& input = *scene.system<Input>();
    // A key pressed last frame is let go now, so the next press is a new edge.
    if (spaceHeld_) input.releaseKey(Key::Space);
    if (wHeld_) input.releaseKey(Key::W);
    spaceHeld_ = wHeld_ = false;
    const Senses senses = look(scene);
    const BotIntent intent = plan_.decide(senses, rng_);
    input.setStick(Stick::Left, glm::vec2(intent.run, 0.0f));
    input.setStick(Stick::Right, intent.aim);
    input.setStick(Stick::Skill, intent.skill);
    if (intent.jump) {
        input.pressKey(Key::Space);
        spaceHeld_ = true;
    }
    if (intent.use) {
        input.pressKey(Key::W);
        wHeld_ = true;
    }
    if (intent.press >= 0) senses.buttons.at(static_cast<std::size_t>(intent.press)).button->Press();
}

} // namespace hex
