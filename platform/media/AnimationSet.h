#pragma once
// The animation states of one sprite sheet and the rule table that picks among them from an
// animator's boolean flags. Rules are tried in order; the first whose flag is set names the
// state, and with none set the default state plays. So a table
//     Boom > Attack > Jump > Run, default Idle
// shows Boom whenever "Boom" is set, whatever else is.
#include <string>
#include <string_view>
#include <vector>

namespace hex {

struct AnimationState {
    std::string name;
    std::vector<int> frames; // indices into the sheet's frames
    float fps = 1.0f;
    bool loop = true;

    // Seconds for one pass; 0 for a state that never advances (no frames, or fps of 0).
    float duration() const;
    // The sheet frame shown at a normalized time (0..1 over one pass); -1 with no frames.
    int frameAt(float normalizedTime) const;
};

struct AnimationRule {
    std::string flag;
    std::string state;
};

struct AnimationSet {
    std::string name;
    std::vector<AnimationState> states;
    std::vector<AnimationRule> rules;
    std::string defaultState; // empty: the set cannot drive an animator

    const AnimationState* find(std::string_view stateName) const;
    // `isSet(flagName) -> bool`.
    template <class IsSet> const std::string& choose(IsSet isSet) const {
        for (const AnimationRule& rule : rules)
            if (isSet(rule.flag)) return rule.state;
        return defaultState;
    }
};

} // namespace hex
