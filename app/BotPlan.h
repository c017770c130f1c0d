#pragma once
// What the playing bot means to do in a frame, decided from what it sees (BotSenses): where to
// run, when to jump (a wall or a gap ahead, an enemy to stomp), where to aim and fire (the
// nearest enemy it can see; a wall ahead, to dig, when none), when to throw a bomb at a group
// (push the skill stick toward it, let go), and what to use on the way: upgrade pickups, boxes it
// can pay for, dormant turrets, the survival challenges and, once the level has been explored,
// the boss challenge. Brick in its way is dug through, not jumped at: fire at each brick cell in
// turn (ahead and overhead: a passage she fits through and can jump in), and a bomb at it when
// that takes long. A bot that has not moved for
// a while tries something else in turn: run the other way (giving up on what it was heading
// for), jump, bomb the ground.
#include <cstdint>
#include <glm/vec2.hpp>
#include <random>
#include <vector>

#include "app/BotSenses.h"

namespace hex {

struct BotIntent {
    float run = 0.0f;      // -1 left .. 1 right
    bool jump = false;     // press Space this frame
    glm::vec2 aim{0.0f};   // right stick; zero: not firing
    glm::vec2 skill{0.0f}; // skill stick; its let-go throws
    bool use = false;      // press W this frame
    int press = -1;        // a button on screen to press: its index in Senses::buttons
};

class BotPlan {
public:
    // Seconds of game time a frame lasts; the plan counts its own clocks in frames.
    explicit BotPlan(float frameTime) : frameTime_(frameTime) {}
    BotIntent decide(const Senses& senses, std::mt19937& rng);

private:
    struct Goal {
        bool have = false;
        UseKind kind = UseKind::Pickup;
        glm::vec2 where{0.0f};
    };
    Goal chooseGoal(const Senses& senses) const;
    void fight(const Senses& senses, BotIntent& intent);
    void travel(const Senses& senses, const Goal& goal, BotIntent& intent);
    void unstick(const Senses& senses, BotIntent& intent);
    void interact(const Senses& senses, const Goal& goal, BotIntent& intent);
    // Whether it stands at brick in the way it runs (noting since when and which way).
    bool digging(const Senses& senses, float run);
    // Where to run while digging: a step back, a step in, or stand.
    float digStance(const Senses& senses) const;
    float seconds() const { return static_cast<float>(frame_) * frameTime_; }

    float frameTime_;
    std::uint64_t frame_ = 0;
    float patrol_ = 1.0f; // the way it explores when nothing calls it
    float pace_ = 1.0f;   // the way it paces in a running challenge
    float turnAt_ = 0.0f;
    bool sawEnd_ = false;    // it has run into the right end of the level
    glm::vec2 anchor_{0.0f}; // where it stood when the stillness clock started
    float stillSince_ = 0.0f;
    int escapes_ = 0;        // how many ways out it has tried since it last moved
    float skipUntil_ = 0.0f; // goals are ignored until then after an escape
    float bombReadyAt_ = 0.0f;
    int bombFrames_ = 0; // frames left of a held skill stick
    glm::vec2 bombAim_{0.0f};
    float lastJump_ = -10.0f;
    float lastUse_ = -10.0f;
    float lastPress_ = -10.0f;
    Goal goal_;              // what it heads for this frame
    float digSince_ = -1.0f; // when it began digging; below 0: not digging
    float digDir_ = 1.0f;    // the way it digs
    struct Dropped {
        glm::vec2 where;
        float until;
    };
    std::vector<Dropped> dropped_; // goals it gave up on for a while (out of reach)
};

} // namespace hex
