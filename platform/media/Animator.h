#pragma once
// Picks and times the animation state a SpriteRenderer shows. Game code sets boolean flags
// (SetBool) and the rule table of the animation set named by `controller` turns them into a
// state at once; Play(state) jumps to a state directly, which then plays until the flags choose
// differently. The normalized time runs on scaled frame time, from 0 to 1 over one pass of the
// state: a looping state wraps, a once-state holds at 1 on its last frame.
//
// The set comes from the scene's AnimationLibrary when the animator wakes; naming a set the
// library lacks (or a scene with no library) is a scene error. An empty controller makes an
// animator without clips: flags and Play work, the state is whatever Play named, and time stays 0.
//
// Deactivation clears the flags and returns to the default state, as pooled enemies expect of a
// fresh copy, unless `keepStateOnDisable`.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace hex {

struct AnimationSet;
struct AnimationState;

class Animator : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string controller;
    bool keepStateOnDisable = false;

    void SetBool(const std::string& flag, bool value);
    // A flag never set reads false.
    bool GetBool(std::string_view flag) const;
    // A state the set does not have is std::invalid_argument. Playing the current state again
    // lets it run on.
    void Play(const std::string& stateName);

    const std::string& currentState() const { return state_; }
    float normalizedTime() const { return time_; }
    // The sheet frame to draw now; -1 without clips.
    int currentFrame() const;
    // nullptr for an animator without clips.
    const AnimationSet* animationSet() const { return set_; }
    const std::vector<std::pair<std::string, bool>>& flags() const { return flags_; }

    void Awake();
    void OnDisable();
    void Update();

private:
    const AnimationState* clip() const;
    void enter(const std::string& stateName);
    void applyRules();

    const AnimationSet* set_ = nullptr;
    std::vector<std::pair<std::string, bool>> flags_;
    std::string state_;
    std::string chosen_; // what the rules picked last: only a change of it moves the state
    float time_ = 0.0f;
};

} // namespace hex
