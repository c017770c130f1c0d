#include "app/BotPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hex {
namespace {

constexpr float kSight = 14.0f;        // fire range it bothers with
constexpr float kKeepAway = 2.5f;      // it backs off from sharp enemies closer than this
constexpr float kStompReach = 2.2f;    // a round-topped enemy this close is jumped on
constexpr float kGroupRadius = 3.0f;   // enemies this close together make a group
constexpr int kGroupSize = 3;          // worth a bomb
constexpr float kBombRange = 9.0f;     // a bomb's throw it trusts
constexpr float kBombCooldown = 4.0f;  // seconds between its throws
constexpr int kBombHold = 8;           // frames the skill stick is held before letting go
constexpr float kArrive = 0.5f;        // close enough to a goal to use it
constexpr float kUseReachY = 2.5f;     // and this close up or down
constexpr float kRepeat = 0.5f;        // seconds between two presses of the same thing
constexpr float kJumpGap = 0.35f;      // seconds between two jumps (the second one in the air)
constexpr float kStillDistance = 1.0f; // moving sideways less than this ...
constexpr float kStillSeconds = 10.0f; // ... for this long means stuck
constexpr float kDropSeconds = 60.0f;  // a goal given up on is ignored this long
constexpr float kDropDepth = 1.5f;     // a goal this far below ...
constexpr float kDropReach = 4.0f;     // ... and this close sideways is dropped to
constexpr float kPaceSeconds = 1.5f;   // one way of its pacing in a challenge
constexpr float kBossAfter = 300.0f;   // the boss challenge waits for the level to be explored, or this
constexpr float kDigSeconds = 12.0f;   // brick dug this long without getting through: try another way
constexpr float kDigBombAfter = 3.0f;  // digging this long by gunfire: add a bomb
constexpr float kDigSwitch = 0.25f;    // seconds at each brick cell it digs at
constexpr float kGunHeight = 0.1f;     // the gun's pivot above her middle
constexpr float kDigStandOff =
    1.25f; // she fires at brick from no nearer than this (a gun's length and a bit) ...
constexpr float kDigReach = 2.0f; // ... and no farther than this

float sign(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}
float length(glm::vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
glm::vec2 unit(glm::vec2 v) {
    const float l = length(v);
    return l > 1e-4f ? v / l : glm::vec2(0.0f, 1.0f);
}

} // namespace

BotPlan::Goal BotPlan::chooseGoal(const Senses& senses) const {
    Goal goal;
    if (senses.challengeRunning) return goal; // a running challenge is fought where it is
    float best = std::numeric_limits<float>::max();
    for (const SeenUse& use : senses.uses) {
        if (use.kind == UseKind::Box && use.price > senses.money) continue;
        if (use.kind == UseKind::BossChallenge && !sawEnd_ && seconds() < kBossAfter) continue;
        const bool givenUp = std::any_of(dropped_.begin(), dropped_.end(), [&](const Dropped& d) {
            return d.until > seconds() && length(d.where - use.position) < 0.5f;
        });
        if (givenUp) continue;
        const glm::vec2 d = use.position - senses.me;
        const float cost = std::abs(d.x) + 2.0f * std::abs(d.y);
        if (cost < best) {
            best = cost;
            goal = {true, use.kind, use.position};
        }
    }
    return goal;
}

void BotPlan::travel(const Senses& senses, const Goal& goal, BotIntent& intent) {
    if (goal.have) {
        const float dx = goal.where.x - senses.me.x;
        intent.run = std::abs(dx) > kArrive ? sign(dx) : 0.0f;
        if (std::abs(dx) < 3.0f && goal.where.y - senses.me.y > 1.5f && seconds() - lastJump_ > kJumpGap)
            intent.jump = true;
    } else if (senses.challengeRunning) {
        // A moving target is harder to hit: pace to and fro, turning at walls and edges.
        if (seconds() >= turnAt_ || senses.wallAhead[Senses::side(pace_)] ||
            senses.gapAhead[Senses::side(pace_)]) {
            pace_ = -pace_;
            turnAt_ = seconds() + kPaceSeconds;
        }
        intent.run = pace_;
        digging(senses, 0.0f);
        return;
    } else {
        intent.run = patrol_;
    }
    if (digging(senses, intent.run)) {
        intent.run = digStance(senses); // brick is shot through from the ground (fight), not jumped at
        return;
    }
    if (intent.run == 0.0f) return;
    const int s = Senses::side(intent.run);
    // A goal down below is reached by dropping into the gap, not by jumping it.
    const bool dropToGoal = goal.have && goal.where.y < senses.me.y - kDropDepth &&
                            std::abs(goal.where.x - senses.me.x) < kDropReach;
    const bool blocked = senses.wallAhead[s] || (senses.onFloor && senses.gapAhead[s] && !dropToGoal);
    if (blocked && seconds() - lastJump_ > kJumpGap) intent.jump = true;
}

bool BotPlan::digging(const Senses& senses, float run) {
    // The side it digs toward: the way it means to go, and once digging the side it began on
    // (stepping back from the wall to fire turns its run round).
    const float dir = digSince_ >= 0.0f ? digDir_ : run;
    const int s = Senses::side(dir);
    const bool atBrick = dir != 0.0f && senses.onFloor && !senses.bricks[s].empty() &&
                         (digSince_ >= 0.0f || senses.wallAhead[s]);
    if (!atBrick) {
        digSince_ = -1.0f;
        return false;
    }
    if (digSince_ < 0.0f) {
        digSince_ = seconds();
        digDir_ = dir;
    }
    return seconds() - digSince_ < kDigSeconds;
}

float BotPlan::digStance(const Senses& senses) const {
    // Her shots start a gun's length out: from too close they start inside the brick and break
    // nothing. Brick overhead only is shot from where she stands.
    float nearest = std::numeric_limits<float>::max();
    for (const glm::vec2& brick : senses.bricks[Senses::side(digDir_)]) {
        const float ahead = (brick.x - senses.me.x) * digDir_;
        if (ahead > 0.5f) nearest = std::min(nearest, ahead - 0.5f); // to the cell's near face
    }
    if (nearest < kDigStandOff) return -digDir_;
    if (nearest < kDigReach) return 0.0f;
    return nearest == std::numeric_limits<float>::max() ? 0.0f : digDir_;
}

void BotPlan::fight(const Senses& senses, BotIntent& intent) {
    const SeenEnemy* target = nullptr;
    float best = kSight;
    for (const SeenEnemy& e : senses.enemies) {
        const float d = length(e.position - senses.me);
        if (e.visible && d < best) {
            best = d;
            target = &e;
        }
    }
    if (bombFrames_ > 0) {
        --bombFrames_;
        intent.skill = bombAim_;
    }
    if (!target) {
        // Nothing to shoot: shoot the wall in the way, bricks break. Brick is dug cell by cell
        // in turn, so the hole is one she fits through and can jump on from.
        const std::vector<glm::vec2>& bricks = senses.bricks[Senses::side(digDir_)];
        if (digSince_ < 0.0f || bricks.empty()) {
            if (intent.run != 0.0f && senses.wallAhead[Senses::side(intent.run)])
                intent.aim = {intent.run, 0.0f};
            return;
        }
        const auto turn = static_cast<std::size_t>((seconds() - digSince_) / kDigSwitch);
        intent.aim = unit(bricks[turn % bricks.size()] - (senses.me + glm::vec2(0.0f, kGunHeight)));
        if (bombFrames_ == 0 && seconds() >= bombReadyAt_ && seconds() - digSince_ >= kDigBombAfter) {
            bombAim_ = unit({digDir_, 0.5f}); // lobbed: it lands against the wall
            bombFrames_ = kBombHold;
            bombReadyAt_ = seconds() + kBombCooldown;
            intent.skill = bombAim_;
        }
        return;
    }
    const glm::vec2 d = target->position - senses.me;
    intent.aim = unit(d);
    if (target->stompable && std::abs(d.x) < kStompReach && d.y > -1.0f && d.y < 1.0f && senses.onFloor) {
        intent.run = sign(d.x);
        if (seconds() - lastJump_ > kJumpGap) intent.jump = true;
    } else if (!target->stompable && std::abs(d.x) < kKeepAway && std::abs(d.y) < 2.0f) {
        intent.run = -sign(d.x);
    }
    if (bombFrames_ == 0 && seconds() >= bombReadyAt_ && best < kBombRange) {
        int group = 0;
        for (const SeenEnemy& e : senses.enemies)
            if (length(e.position - target->position) < kGroupRadius) ++group;
        if (group >= kGroupSize) {
            bombAim_ = unit(d + glm::vec2(0.0f, 0.3f * best)); // a little up: bombs fall
            bombFrames_ = kBombHold;
            bombReadyAt_ = seconds() + kBombCooldown;
            intent.skill = bombAim_;
        }
    }
}

void BotPlan::interact(const Senses& senses, const Goal& goal, BotIntent& intent) {
    if (!goal.have) return;
    const glm::vec2 d = goal.where - senses.me;
    if (std::abs(d.x) > kArrive + 0.5f || std::abs(d.y) > kUseReachY) return;
    if (goal.kind == UseKind::Pickup || goal.kind == UseKind::Turret) {
        if (seconds() - lastUse_ >= kRepeat) {
            intent.use = true;
            lastUse_ = seconds();
        }
        return;
    }
    if (seconds() - lastPress_ < kRepeat) return;
    for (std::size_t i = 0; i < senses.buttons.size(); ++i) {
        const SeenButton& b = senses.buttons[i];
        if (b.owner != goal.kind || (b.owner == UseKind::Box && b.price > senses.money)) continue;
        intent.press = static_cast<int>(i);
        lastPress_ = seconds();
        return;
    }
}

void BotPlan::unstick(const Senses& senses, BotIntent& intent) {
    switch (escapes_ % 3) {
    case 0: { // the other way, and forget what it was heading for
        // The way it was trying to go: a goal's pull, or its patrol.
        const float heading = intent.run != 0.0f ? sign(intent.run) : patrol_;
        if (heading > 0.0f && !senses.challengeRunning) sawEnd_ = true;
        patrol_ = -heading;
        if (goal_.have) dropped_.push_back({goal_.where, seconds() + kDropSeconds});
        for (const SeenUse& use : senses.uses)
            if (length(use.position - senses.me) < 6.0f)
                dropped_.push_back({use.position, seconds() + kDropSeconds});
        skipUntil_ = seconds() + kStillSeconds / 2.0f;
        intent.run = patrol_;
        break;
    }
    case 1:
        intent.jump = true;
        break;
    default: // dig: a bomb at its feet
        bombAim_ = {0.0f, -1.0f};
        bombFrames_ = kBombHold;
        break;
    }
    ++escapes_;
    stillSince_ = seconds();
}

BotIntent BotPlan::decide(const Senses& senses, std::mt19937& rng) {
    ++frame_;
    BotIntent intent;
    if (!senses.havePlayer) return intent;
    if (std::abs(senses.me.x - anchor_.x) > kStillDistance) { // jumping on the spot is no way forward
        anchor_ = senses.me;
        stillSince_ = seconds();
        escapes_ = 0;
    }
    std::erase_if(dropped_, [&](const Dropped& d) { return d.until <= seconds(); });
    goal_ = seconds() < skipUntil_ ? Goal{} : chooseGoal(senses);
    const Goal& goal = goal_;
    travel(senses, goal, intent);
    fight(senses, intent);
    interact(senses, goal, intent);
    // Digging through is getting on: the stillness clock waits while it lasts.
    if (digSince_ >= 0.0f && seconds() - digSince_ < kDigSeconds) stillSince_ = seconds();
    if (seconds() - stillSince_ >= kStillSeconds) unstick(senses, intent);
    // A little hesitation now and then, so seeds differ: a jump on a whim.
    if (senses.onFloor && rng() % 600u == 0u) intent.jump = true;
    if (intent.jump) lastJump_ = seconds();
    return intent;
}

} // namespace hex
