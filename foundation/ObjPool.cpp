/*
 * Serves components from per-template stacks and makes a copy when the asking scene has none idle.
 * obtain takes an entry out of the shared state; push puts it back, called by ReturnGO, by
 * prewarm, or by Update once a return queued through scheduleReturn is due. keyOf gives the number
 * both directions use, so a component is reused for a template only if it comes back under that
 * same template.
 */
#include "foundation/ObjPool.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/ObjPoolMember.h"
#include "platform/serial/Describe.h"

namespace hex {

namespace {

// Template identities handed out so far. A weak handle, so a template that is gone can never be
// mistaken for a new one that happens to reuse its address.
struct KeyEntry {
    std::weak_ptr<const Template> blueprint;
    int id;
};

std::vector<KeyEntry>& keyRegistry() {
    static std::vector<KeyEntry> keys;
    return keys;
}

std::string templateName(const TemplateRef& key) {
    return "\"" + key->path() + "\"";
}

} // namespace

const ComponentType& ObjPool::type() {
    static const DescribedType d = Describe<ObjPool>("ObjPool").done();
    return d.type;
}

ObjPool::State& ObjPool::mutableState() {
    static State s;
    return s;
}

const ObjPool::State& ObjPool::state() {
    return mutableState();
}

int ObjPool::keyOf(const TemplateRef& key) {
    if (!key) throw std::invalid_argument("ObjPool: the key template is not set");
    static int nextId = 1;
    auto& keys = keyRegistry();
    // Expired templates go first, so the search below compares live ones. Their ids are not
    // reused, since nextId only grows: the first template gets 1, the second 2, even if the first
    // is gone by then.
    std::erase_if(keys, [](const KeyEntry& k) { return k.blueprint.expired(); });
    for (const KeyEntry& k : keys)
        if (k.blueprint.lock() == key) return k.id;
    keys.push_back({key, nextId});
    return nextId++;
}

ObjPool::Entry ObjPool::track(Component& component) {
    GameObject& object = component.gameObject();
    // An object can be stored many times over its life, so the member is added on the first time
    // only.
    if (!object.GetComponent<ObjPoolMember>()) object.AddComponent<ObjPoolMember>();
    return {&component, &object};
}

// With a stack of A (this scene), B (another scene) and C (destroyed, on top), C is dropped, B is
// passed over but kept, and A is returned. `activate` is false for the timed GetComponent, which
// queues the return before it activates the object.
Component& ObjPool::obtain(Scene& scene, const TemplateRef& key, const ComponentType& type, const Pose* pose,
                           bool activate) {
    std::vector<Entry>& stack = mutableState().pool_go[keyOf(key)];
    // The top idle entry of this scene; one whose object is already on its way out is dropped.
    for (std::size_t i = stack.size(); i-- > 0;) {
        const Entry entry = stack[i];
        if (entry.object->isDestroyed()) {
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (&entry.object->scene() != &scene) continue;
        // Checked before the erase, so a throw leaves this entry on the stack.
        if (!entry.component->componentType().isA(type))
            throw std::logic_error("ObjPool.GetComponent<" + type.name +
                                   ">: the idle component under the key of " + templateName(key) +
                                   " is of type " + entry.component->componentType().name);
        // Off the stack before activation, whose callbacks may use the pool and must not be handed
        // this component again.
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
        if (pose) entry.component->transform().setPositionAndRotation(pose->position, pose->rotation);
        if (activate) entry.component->gameObject().SetActive(true);
        return *entry.component;
    }
    GameObject& copy =
        pose ? scene.instantiate(*key, pose->position, pose->rotation) : scene.instantiate(*key);
    Component* component = copy.getComponent(type);
    if (!component)
        throw std::logic_error("ObjPool.GetComponent<" + type.name + ">: the template " + templateName(key) +
                               " has no " + type.name + " on its root object");
    if (activate) copy.SetActive(true);
    return *component;
}

void ObjPool::scheduleReturn(Component& component, int id, float dueTime) {
    State& s = mutableState();
    s.returntf.push_back(track(component));
    // Pushed together with returntf, because Update pairs the two lists by index.
    s.returntime.emplace_back(id, dueTime);
}

void ObjPool::push(Component& component, int id) {
    // Stacked before deactivation, so callbacks run by SetActive already find it idle.
    mutableState().pool_go[id].push_back(track(component));
    component.gameObject().SetActive(false);
}

void ObjPool::prewarm(Scene& scene, const TemplateRef& key, const ComponentType& type, int count) {
    const int id = keyOf(key);
    State& s = mutableState();
    // A negative count reserves nothing and makes no copies.
    if (!s.pool_go.contains(id)) s.pool_go[id].reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    const glm::vec3 outOfSight(99999.0f);
    for (int i = 0; i < count; ++i) {
        GameObject& copy = scene.instantiate(*key, outOfSight, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Component* component = copy.getComponent(type);
        if (!component)
            throw std::logic_error("ObjPool.SetPoolStartSize<" + type.name + ">: the template " +
                                   templateName(key) + " has no " + type.name + " on its root object");
        push(*component, id);
    }
}

void ObjPool::Awake() {
    scene().dontDestroyOnLoad(gameObject());
}

void ObjPool::Update() {
    State& s = mutableState();
    if (s.returntf.empty()) return;
    const float now = time();
    // Taken out of the lists first: deactivating an object runs its callbacks, which may use the
    // pool again and would shift the indices of a walk still in progress.
    std::vector<std::pair<Entry, int>>& due = due_;
    due.clear();
    // Walking from the back, an erase at i shifts only entries already visited. Both lists lose
    // the same index to stay parallel.
    for (std::size_t i = s.returntf.size(); i-- > 0;) {
        // A return queued at time 10 with t = 2 stays while now is 12 and goes on the first frame
        // after it.
        if (&s.returntf[i].object->scene() != &scene() || !(s.returntime[i].time < now)) continue;
        due.emplace_back(s.returntf[i], s.returntime[i].id);
        s.returntf.erase(s.returntf.begin() + static_cast<std::ptrdiff_t>(i));
        s.returntime.erase(s.returntime.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const auto& [entry, id] : due)
        push(*entry.component, id);
}

} // namespace hex
