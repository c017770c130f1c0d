#pragma once
// The pool every recycled thing of a run comes from (bullets, enemies, effects, sounds): one
// template, its idle copies in a queue. Nothing is ever destroyed: a copy is made at prewarm or
// when the queue runs dry, then handed out and given back for the rest of the run.
//
// Making a copy in play costs heap memory in that frame, so a pool that must grow grows ahead of
// need, in whole chunks: `startAmount` copies before the first frame; then, whenever a spawn
// finds the queue dry or leaves fewer than `keepIdle` idle copies, `growBy` copies at once (a
// dry spawn's own copy among them). Size a scene's pools for its busiest moments and play never
// makes one.
//
// Ownership: every copy belongs to the scene and is made a child of the pool's own object. A
// spawned copy is its spawner's until it is handed back with ReturnObject; the pool trusts its
// callers to hand each object back once and only objects they took out.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

namespace hex {

class ObjPoolNew : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    TemplateRef objectToPool;
    // Idle copies, the one handed back earliest first. Kept as a field so dumps show the queue.
    std::vector<ObjectRef> thePool;
    int startAmount = 0;
    int growBy = 1;   // copies made at once when the pool grows in play (1 or more)
    int keepIdle = 0; // a spawn that leaves fewer idle copies than this grows the pool

    // Makes the first `startAmount` copies; each one's creation and activation logic runs once
    // before it goes idle.
    void Start();

    // Takes the front idle copy (or makes a new one when none is idle), activates it and only
    // then moves it to the world `positon` and `rotation`: its activation logic still sees the
    // place it was handed back at (a new copy: the template's own position). Then grows the
    // pool by its chunk if the spawn found it dry or left fewer than `keepIdle` idle.
    GameObject* SpawnObject(glm::vec3 positon, glm::quat rotation);
    // Queues the object at the back and deactivates it; it keeps its place and parent.
    void ReturnObject(GameObject& objectToReturn);

    // The pool that made `copy` (copies are children of their pool's object), or nullptr for an
    // object no pool made.
    static ObjPoolNew* makerOf(const GameObject& copy);

private:
    GameObject& makeCopy();
    // Makes `count` idle copies at the back of the queue, each one's creation and activation
    // logic run once before it goes idle.
    void prepare(int count);
};

} // namespace hex
