#pragma once
// Base of the game's behaviours: a component with the conveniences behaviours use all the time
// (timed sequences, calls by operation name, the clocks, the random source, find by name).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace hex {

class Behaviour : public Component {
public:
    // Runs the first step now; does nothing when this behaviour is inactive.
    void StartCoroutine(Routine routine) { scene().scheduler().start(*this, std::move(routine)); }
    void StopAllCoroutines() { scene().scheduler().stopAll(*this); }

    // Calls one of this behaviour's published operations later, on game time.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float period);

    float time() const { return scene().time(); }
    float deltaTime() const { return scene().deltaTime(); }
    float fixedDeltaTime() const { return scene().fixedDeltaTime(); }
    Random& random() const { return scene().random(); }
    GameObject* Find(std::string_view name) const { return scene().find(name); }

private:
    const Operation& operation(std::string_view name) const;
};

} // namespace hex
