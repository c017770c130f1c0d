#pragma once
// The process-wide keyed pool: idle components stacked per template, plus returns that fall due
// after a number of seconds of game time. The state is static, one set for the whole process,
// and outlives scene reloads; an ObjPool behaviour in a scene (its object survives loads) carries
// out the timed returns from its frame step.
//
// Soundness across reloads and scene teardown: an entry lives exactly as long as its object.
// Every object the pool stores gets an ObjPoolMember component whose destruction (a reload that
// destroys the object, the object's own destroy, or the end of its scene) takes the object's
// entries out of the state, so nothing the pool holds ever points at a freed object or scene.
// A key is the template's identity: an id drawn once per template, never reused for another one.
//
// All operations are for the game thread, from any callback.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

namespace hex {

// A timed return: the pool key of the component and the game time it is due at.
struct PoolID {
    int id;
    float time;
    PoolID(int id_, float time_) : id(id_), time(time_) {}
};

class ObjPool : public Behaviour {
public:
    static const ComponentType& type();

    // A stored component with its object, which is what decides how long the entry lives.
    struct Entry {
        Component* component;
        const GameObject* object;
    };
    // The static state. Read it to see what is idle or due; change it only through the operations.
    struct State {
        std::map<int, std::vector<Entry>> pool_go; // idle components per key, top = back
        std::vector<Entry> returntf;               // components due for a timed return
        std::vector<PoolID> returntime;            // parallel to returntf
    };
    static const State& state();

    // The key of a template: the same number for as long as the template lives.
    static int keyOf(const TemplateRef& key);

    // Named as the game names them; on an ObjPool they hide Component::GetComponent, which this
    // behaviour has no use for.
    //
    // The top idle component of the key's stack, its object activated; or, with none idle, the
    // T on a new copy of the template. A popped component that is not a T (ReturnGO pushed one
    // of another type under this key) is a std::logic_error, as is a template without a T.
    template <class T> static T& GetComponent(Scene& scene, const TemplateRef& key) {
        return static_cast<T&>(obtain(scene, key, T::type(), nullptr, true));
    }
    // As above, but placed at the world `position` and `rotation` before it is activated (a new
    // copy is made there).
    template <class T>
    static T& GetComponent(Scene& scene, const TemplateRef& key, glm::vec3 position, glm::quat rotation) {
        const Pose pose{position, rotation};
        return static_cast<T&>(obtain(scene, key, T::type(), &pose, true));
    }
    // As above, and handed back automatically once the game time passes now + `t` seconds (by an
    // ObjPool behaviour's frame step).
    template <class T>
    static T& GetComponent(Scene& scene, const TemplateRef& key, glm::vec3 position, glm::quat rotation,
                           float t) {
        const Pose pose{position, rotation};
        Component& c = obtain(scene, key, T::type(), &pose, false);
        scheduleReturn(c, keyOf(key), scene.time() + t);
        c.gameObject().SetActive(true);
        return static_cast<T&>(c);
    }
    // Calls `act` (when given), then pushes `go` onto the key's stack and deactivates its object.
    template <class T>
    static void ReturnGO(T& go, const TemplateRef& key, const std::function<void()>& act = {}) {
        if (act) act();
        push(go, keyOf(key));
    }
    // Makes `count` idle copies far out of sight (99999, 99999, 99999) and stacks their T.
    template <class T> static void SetPoolStartSize(Scene& scene, const TemplateRef& key, int count) {
        prewarm(scene, key, T::type(), count);
    }

    // Marks this object to survive scene loads.
    void Awake();
    // Hands back, latest entry first, every timed return whose due time lies strictly before
    // the current game time (only those of this behaviour's scene).
    void Update();

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    static Component& obtain(Scene& scene, const TemplateRef& key, const ComponentType& type,
                             const Pose* pose, bool activate);
    static void scheduleReturn(Component& component, int id, float dueTime);
    static void push(Component& component, int id);
    static void prewarm(Scene& scene, const TemplateRef& key, const ComponentType& type, int count);
    static Entry track(Component& component);
    static State& mutableState();
    friend class ObjPoolMember;

    std::vector<std::pair<Entry, int>> due_; // Update's returns, kept for their room
};

} // namespace hex
