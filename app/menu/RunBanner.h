#pragma once
// A banner that shows the GameShell's announcement for `seconds` of the screens' real time:
// `panel` shows, `title` takes its first line and `body` the rest, one per line. Each new
// announcement starts the time again; the game goes on underneath (the banner takes no input).
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Text;

class RunBanner : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float seconds = 4.0f; // above 0
    ObjectRef panel;
    Ref<Text> title;
    Ref<Text> body;

    void Awake();
    void Update();

private:
    std::uint64_t shown_ = 0; // the shell's announcement count last shown
    float left_ = 0.0f;
};

} // namespace hex
