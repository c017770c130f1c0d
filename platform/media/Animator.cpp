/*
 * Keeps an animator's flags, state and time, and reads frames from a set it borrows from the
 * scene's library. SetBool stores a flag and runs the rules, which call enter only when their pick
 * differs from the last one; Play calls enter without touching that pick. Update advances the time
 * that currentFrame turns into a sheet frame. Until Awake has found the set, the rules do nothing
 * and there is no clip.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/media/AnimationLibrary.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

FieldDesc flagsField() {
    FieldDesc desc;
    desc.name = "flags";
    desc.kind = "read-only flags";
    desc.read = [](Component&, const nlohmann::json&, FieldContext& ctx) {
        ctx.fail("is read-only: it shows what the component is doing");
    };
    desc.write = [](const Component& c) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [name, value] : static_cast<const Animator&>(c).flags())
            out[name] = value;
        return out;
    };
    return desc;
}

} // namespace

const ComponentType& Animator::type() {
    static const DescribedType d =
        Describe<Animator>("Animator")
            .field("controller", &Animator::controller)
            .field("keepStateOnDisable", &Animator::keepStateOnDisable)
            .fieldsOf(FieldTable{{
                readOnlyField<Animator, std::string>("state",
                                                     [](const Animator& a) { return a.currentState(); }),
                readOnlyField<Animator, float>("normalizedTime",
                                               [](const Animator& a) { return a.normalizedTime(); }),
                flagsField(),
            }})
            .op("SetBool", &Animator::SetBool)
            .op("Play", &Animator::Play)
            .done();
    return d.type;
}

void Animator::Awake() {
    if (controller.empty()) return;
    // Built only for an error: a pool's copies wake in the middle of play.
    const auto where = [this] { return gameObject().path() + ": Animator.controller: "; };
    const AnimationLibrary* library = scene().system<AnimationLibrary>();
    if (!library)
        throw SceneError(where() + "the scene has no animation library to find \"" + controller + "\" in");
    if (library->artMissing()) return; // the run said so when it started; the flags still work
    set_ = library->find(controller);
    if (!set_) throw SceneError(where() + "no animation set \"" + controller + "\" in the sprite manifest");
    if (set_->defaultState.empty())
        throw SceneError(
            where() + "animation set \"" + controller +
            "\" has several states and no default; give its sheet a controller with a \"default\"");
    // Room for every flag the rules read, so the first SetBool of each in play finds it.
    flags_.reserve(set_->rules.size());
    // The default goes in first so applyRules has a pick to compare with: flags set before waking
    // can then move the state at once. A state that Play named before waking is replaced here.
    chosen_ = set_->defaultState;
    enter(chosen_);
    applyRules();
}

void Animator::SetBool(const std::string& flag, bool value) {
    bool found = false;
    for (auto& [name, v] : flags_)
        if (name == flag) {
            v = value;
            found = true;
        }
    if (!found) flags_.emplace_back(flag, value);
    applyRules();
}

bool Animator::GetBool(std::string_view flag) const {
    for (const auto& [name, v] : flags_)
        if (name == flag) return v;
    return false;
}

void Animator::Play(const std::string& stateName) {
    if (set_ && !set_->find(stateName))
        throw std::invalid_argument("no state \"" + stateName + "\" in animation set \"" + set_->name + "\"");
    // chosen_ stays as it was: after Play("Hit") over a pick of Run, setting Run again changes
    // nothing, and only a different pick ends Hit.
    if (stateName != state_) enter(stateName);
}

int Animator::currentFrame() const {
    const AnimationState* c = clip();
    return c ? c->frameAt(time_) : -1;
}

void Animator::OnDisable() {
    if (keepStateOnDisable) return;
    flags_.clear();
    // Were chosen_ left at Jump, setting Jump after the next enable would look unchanged and the
    // default state would go on playing.
    chosen_ = set_ ? set_->defaultState : std::string();
    enter(chosen_);
}

void Animator::Update() {
    const AnimationState* c = clip();
    if (!c || c->duration() <= 0.0f) return;
    // Time counts in passes: 4 frames at 8 fps last 0.5 s, so a frame of 0.1 s adds 0.2.
    time_ += scene().deltaTime() / c->duration();
    // Subtracting the floor keeps the overshoot, 1.1 becoming 0.1, even when a long frame spans
    // several passes.
    time_ = c->loop ? time_ - std::floor(time_) : std::min(time_, 1.0f);
}

const AnimationState* Animator::clip() const {
    // A name the set lacks gives null too; such a state shows frame -1 and its time stands still.
    return set_ ? set_->find(state_) : nullptr;
}

void Animator::enter(const std::string& stateName) {
    state_ = stateName;
    time_ = 0.0f;
}

void Animator::applyRules() {
    if (!set_) return;
    const std::string& chosen = set_->choose([this](const std::string& flag) { return GetBool(flag); });
    if (chosen == chosen_) return;
    chosen_ = chosen;
    enter(chosen_);
}

} // namespace hex
