/*
 * Runs one timed challenge per zone. The trigger handlers keep playerinTrigger and the prompt in
 * step, Jiaohu turns a press into a coroutine, and Yanchi or Yanchi2 sets running_, waits out the
 * length and applies the ending. Update works only while running_ is set: it counts timeSpend down
 * for the label and brings in the pairs of enemies. The end comes from the coroutine's wait, not
 * from timeSpend reaching 0.
 */
#include "runflow/Challenge.h"

#include <stdexcept>
#include <string>

#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Text.h"

namespace hex {
namespace {

constexpr float kNormalSpeed = 1.0f; // the time scale every run starts with
constexpr float kFrozen = 0.0f;      // the time scale after a boss win

} // namespace

const ComponentType& Challenge::type() {
    static const DescribedType d =
        Describe<Challenge>("Challenge")
            .field("kind", &Challenge::kind)
            .field("floor", &Challenge::floor)
            .field("alive", &Challenge::alive)
            .field("playerinTrigger", &Challenge::playerinTrigger)
            .field("canvas", &Challenge::canvas)
            .field("timeString", &Challenge::timeString)
            .field("winString", &Challenge::winString)
            .field("t", &Challenge::t)
            .field("text1", &Challenge::text1)
            .field("timeSpend", &Challenge::timeSpend)
            .field("button", &Challenge::button)
            .field("timeTimer", &Challenge::timeTimer)
            .field("boss", &Challenge::boss)
            .field("shuaguai01", &Challenge::shuaguai01)
            .field("shuaguai02", &Challenge::shuaguai02)
            .field("pool", &Challenge::pool)
            .field("cd", &Challenge::cd)
            .field("tt", &Challenge::tt)
            .fieldsOf(FieldTable{
                {readOnlyField<Challenge, bool>("running", [](const Challenge& c) { return c.running(); })}})
            .op("Jiaohu", &Challenge::Jiaohu)
            .done();
    return d.type;
}

void Challenge::Awake() {
    required(timeString, *this, "timeString");
    required(text1, *this, "text1");
    required(canvas, *this, "canvas");
    required(button, *this, "button");
    required(shuaguai01, *this, "shuaguai01");
    required(shuaguai02, *this, "shuaguai02");
    // With no pool the first spawn would have nothing to draw from.
    if (pool.empty())
        throw std::logic_error(gameObject().path() + ": Challenge.pool: needs at least one enemy pool");
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (!pool[i])
            throw std::logic_error(gameObject().path() + ": Challenge.pool[" + std::to_string(i) +
                                   "] is not set (or its object is gone)");
    // Only the fields that the zone's kind will use are demanded; a zone of another kind passes
    // without them, since it can't start.
    if (kind == kSurvival) required(floor, *this, "floor");
    if (kind == kBoss) {
        required(boss, *this, "boss");
        required(winString, *this, "winString");
    }
}

void Challenge::Start() {
    scene().setTimeScale(kNormalSpeed);
}

void Challenge::showPrompt(bool shown) {
    required(canvas, *this, "canvas").SetActive(shown);
    required(button, *this, "button").SetActive(shown);
}

void Challenge::OnTriggerEnter2D(Collider2D& other) {
    // The !playerinTrigger test makes a repeated enter by the witch a no-op, and a zone already
    // started shows no prompt again.
    if (alive && other.gameObject().compareTag("Player") && !playerinTrigger) {
        playerinTrigger = true;
        showPrompt(true);
    }
}

void Challenge::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject().compareTag("Player") && playerinTrigger) {
        playerinTrigger = false;
        showPrompt(false);
    }
}

void Challenge::Jiaohu() {
    const bool ready = alive && playerinTrigger;
    if (kind == kSurvival && ready) {
        timeSpend = timeTimer;
        StartCoroutine(Yanchi(timeTimer));
        alive = false;
    }
    if (kind == kBoss && ready) {
        timeSpend = timeTimer;
        StartCoroutine(Yanchi2(timeTimer));
        // Clearing alive limits the zone to one start: ready needs it, and nothing here sets it
        // again.
        alive = false;
        required(boss, *this, "boss").SetActive(true);
    }
    playerinTrigger = false;
    showPrompt(false);
}

void Challenge::showCountdown(bool running) {
    running_ = running;
    required(timeString, *this, "timeString").SetActive(running);
}

Routine Challenge::Yanchi(float length) {
    timeSpend = length;
    showCountdown(true);
    co_await seconds(length);
    showCountdown(false);
    required(floor, *this, "floor").SetActive(false);
}

Routine Challenge::Yanchi2(float length) {
    timeSpend = length;
    showCountdown(true);
    co_await seconds(length);
    showCountdown(false);
    required(winString, *this, "winString").SetActive(true);
    // The freeze outlasts this coroutine; it is the Start of a zone that sets the scale back to 1.
    scene().setTimeScale(kFrozen);
}

void Challenge::Update() {
    if (!running_) return;
    timeSpend -= deltaTime();
    // The cast drops the fraction: 12.9 seconds left show as 12, and the last second shows as 0.
    second = static_cast<int>(timeSpend);
    required(text1, *this, "text1").text = std::to_string(second);
    // tt keeps its scene value until the first pair, so the first wait is not counted from the
    // challenge's start: with cd 5, tt 0 and a start at game time 100, the first pair comes on the
    // first counted frame.
    if (time() - tt > cd) {
        tt = time();
        spawnAt(shuaguai01, "shuaguai01");
        spawnAt(shuaguai02, "shuaguai02");
    }
}

void Challenge::spawnAt(const ObjectRef& point, const char* field) {
    const Transform& at = required(point, *this, field).transform();
    // The upper bound is exclusive, so three pools give index 0, 1 or 2. Each point draws for
    // itself, so both enemies of a pair can come from the same pool.
    const auto pick = static_cast<std::size_t>(random().range(0, static_cast<int>(pool.size())));
    required(pool[pick], *this, "pool").SpawnObject(at.position(), at.rotation());
}

} // namespace hex
