/*
 * Builds small physics scenes in code and records contact callbacks as strings that a test can
 * compare. Constructing PhysicsScene creates the scene, adds the physics system and empties the
 * shared log. A test then makes objects, attaches bodies, colliders and loggers through the
 * helpers, awakens them and runs frames. Callbacks on any ContactLog end up in one process-wide
 * list, which take() hands over and empties. The helpers return references, so further fields can
 * be set between adding a component and awakening its object.
 */
#pragma once
// Small physics scenes for component tests, built in code: a scene with the Physics2D system,
// objects with bodies and colliders, and a behaviour that logs every contact callback.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"

namespace hex::test {

// Logs "label.Kind(otherObject)" for each contact callback, e.g. "box.TriggerEnter(zone)".
class ContactLog : public Behaviour {
public:
    // Built on the first call and kept in a function-local static, so the returned reference stays
    // valid. Only label is described as a field; lastCollision is runtime state.
    static const ComponentType& type() {
        static const DescribedType d =
            Describe<ContactLog>("ContactLog").field("label", &ContactLog::label).done();
        return d.type;
    }
    // One list serves all instances, so entries from different objects stand in the order their
    // callbacks ran.
    static std::vector<std::string>& entries() {
        static std::vector<std::string> log;
        return log;
    }
    // Moves the entries out and leaves the list empty, so each call yields only what was logged
    // since the previous one.
    static std::vector<std::string> take() { return std::exchange(entries(), {}); }

    std::string label = "log";
    Collision2D lastCollision;

    void OnTriggerEnter2D(Collider2D& other) { note("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) { note("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) { note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) { noteCollision("CollisionEnter", c); }
    void OnCollisionStay2D(const Collision2D& c) { noteCollision("CollisionStay", c); }
    void OnCollisionExit2D(const Collision2D& c) { noteCollision("CollisionExit", c); }

private:
    void note(const char* what, Collider2D& other) {
        entries().push_back(label + "." + what + "(" + other.gameObject().name() + ")");
    }
    void noteCollision(const char* what, const Collision2D& c) {
        // Stored before logging so a test can look at points or normals after the callback has
        // returned.
        lastCollision = c;
        note(what, *c.collider);
    }
};

struct PhysicsScene {
    // settings() is static because it runs while the scene member is still being constructed.
    // Clearing the log here means that a second PhysicsScene discards the entries of the first.
    explicit PhysicsScene(glm::vec2 gravity = {0.0f, -9.81f}) : scene(settings(gravity)) {
        physics = &scene.addSystem(std::make_unique<Physics2D>(scene.settings()));
        ContactLog::entries().clear();
    }

    static SceneSettings settings(glm::vec2 gravity) {
        SceneSettings s;
        s.physicsStep = 0.02f;
        s.gravity = gravity;
        // Position 1 is Floor, the number tiles() passes to setLayer, so keep the order in step
        // with it.
        s.layers = {"Default", "Floor", "Player", "Enemy"};
        s.ignore = {{"Enemy", "Enemy"}};
        return s;
    }

    // An object not yet alive: add components, then awaken().
    GameObject& object(const std::string& name, glm::vec2 position = {0.0f, 0.0f},
                       Transform* parent = nullptr) {
        GameObject& o = scene.createObject(name, parent);
        o.transform().setLocalPosition({position, 0.0f});
        return o;
    }
    Rigidbody2D& body(GameObject& o, BodyType2D type, float gravityScale = 1.0f) {
        auto* rb = o.AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravityScale;
        return *rb;
    }
    BoxCollider2D& box(GameObject& o, glm::vec2 size = {1.0f, 1.0f}, bool trigger = false) {
        auto* c = o.AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return *c;
    }
    CircleCollider2D& circle(GameObject& o, float radius, bool trigger = false) {
        auto* c = o.AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        return *c;
    }
    ContactLog& log(GameObject& o, const std::string& label) {
        auto* l = o.AddComponent<ContactLog>();
        l->label = label;
        return *l;
    }
    // A Tilemap with its collider over the map file, on the object `name` at `position`.
    Tilemap& tiles(const std::string& file, glm::vec2 position = {0.0f, 0.0f},
                   const std::string& layer = "Ground") {
        // Unlike object(), this helper awakens what it makes, after the map path and layer are
        // set.
        GameObject& o = object("Level", position);
        o.setLayer(1);
        auto* map = o.AddComponent<Tilemap>();
        map->map.path = file;
        map->layer = layer;
        o.AddComponent<TilemapCollider2D>();
        scene.awaken(o);
        return *map;
    }

    void awaken(GameObject& o) { scene.awaken(o); }
    // One frame of one physics step each.
    void steps(int count = 1) {
        // The frame time equals physicsStep in settings(); change both together, or a frame no
        // longer holds exactly one step.
        for (int i = 0; i < count; ++i)
            scene.frame(0.02f);
    }
    glm::vec2 at(const GameObject& o) const {
        return {o.transform().position().x, o.transform().position().y};
    }

    Scene scene;
    // Points at the system the scene owns, so it is usable only as long as the scene lives.
    Physics2D* physics = nullptr;
};

} // namespace hex::test
