#pragma once
// A challenge zone: a trigger area where the witch can start a timed challenge once per run.
// While she stands inside, the info panel (`canvas`) and the interaction button (`button`) show;
// the button calls Jiaohu, which starts the challenge when the zone is still `alive` and she is
// inside, and always hides both. While the challenge runs, the countdown (`timeString`, its label
// `text1`) shows the whole seconds left, and every `cd` seconds two enemies arrive, one at each
// spawn point, each from a pool picked at random from `pool`.
//   kind 0, survival: at the end the countdown and the zone's `floor` are deactivated.
//   kind 1, boss:     starting wakes the `boss`; at the end the win text (`winString`) shows
//                     and the time scale is set to 0. Outlasting the countdown is the win. The
//                     win text carries the button that starts a new run (bound in the scene to
//                     PlayerHealth.RestartGame): buttons work at time scale 0.
//   other kinds never start.
// Every zone sets the time scale to 1 before its first frame, so a run loaded after a win plays.
//
// The countdown and the spawns run while this zone's own challenge runs, not while the countdown
// display is active: zones share the HUD's countdown, and one running zone must not make the
// others count and spawn.
//
// Needs, checked when it is made: `timeString`, `text1`, `canvas`, `button`, `shuaguai01`,
// `shuaguai02`; for kind 0 `floor`; for kind 1 `boss` and `winString`. The load refuses a zone
// without a pool (runflow/RunflowSceneRules.cpp).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Collider2D;
class ObjPoolNew;
class Text;

class Challenge : public Behaviour {
public:
    static const ComponentType& type();

    // The kinds of challenge (`kind`); any other kind never starts.
    static constexpr int kSurvival = 0;
    static constexpr int kBoss = 1;

    // Scene fields.
    int kind = kSurvival;
    ObjectRef floor;              // deactivated when a survival challenge ends
    bool alive = false;           // can still be started; the scene sets it
    bool playerinTrigger = false; // the witch stands in the zone
    ObjectRef canvas;             // info panel
    ObjectRef timeString;         // countdown display, shown while a challenge runs
    ObjectRef winString;          // win text of the boss challenge
    float t = 0.0f;               // read by nothing
    Ref<Text> text1;              // the countdown label
    float timeSpend = 0.0f;       // seconds left in the running challenge
    ObjectRef button;             // the interaction button
    float timeTimer = 0.0f;       // length of the challenge, seconds
    ObjectRef boss;               // woken when a boss challenge starts
    ObjectRef shuaguai01;         // the two spawn points
    ObjectRef shuaguai02;
    std::vector<Ref<ObjPoolNew>> pool; // the enemy pools spawns are drawn from; at least one
    float cd = 0.0f;                   // seconds between two pairs of spawns
    float tt = 0.0f;                   // game time of the last pair

    // Starts the challenge when it can be; always hides the panel and the button.
    void Jiaohu();
    // The survival and the boss challenge, `tt` seconds long.
    Routine Yanchi(float tt);
    Routine Yanchi2(float tt);
    // Whether this zone's challenge is counting down now.
    bool running() const { return running_; }

    void Awake();
    void Start();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);
    void OnTriggerExit2D(Collider2D& other);

private:
    void showPrompt(bool shown);
    // Starts or ends this zone's countdown and shows or hides its label.
    void showCountdown(bool running);
    void spawnAt(const ObjectRef& point, const char* field);

    int second = 0; // whole seconds left, as shown
    bool running_ = false;
};

} // namespace hex
