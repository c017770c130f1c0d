#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace hex {

Scene::Scene(SceneSettings settings, std::uint32_t seed) : settings_(std::move(settings)), random_(seed) {
    clock_.step = toTicks(settings_.physicsStep);
    clock_.maxFrame = toTicks(settings_.maxFrame);
    // Room for what a busy frame wakes and enables at once, so that play does not grow them.
    constexpr std::size_t kUsualStarts = 256;
    pendingStart_.reserve(kUsualStarts);
    startsLater_.reserve(kUsualStarts);
}

Scene::~Scene() {
    // Everything goes, survivors included, with the same deactivation and destroy callbacks as
    // a reload: behaviours that registered themselves somewhere (a static instance, a keyed pool)
    // get to take that back. The systems outlive this, as members declared earlier.
    for (GameObject* root : roots())
        destroy(*root);
    flushDestroys();
    scheduler_.clear();
    invoker_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // A freed slot was a made one: with room for all, destroying never allocates.
        freeSlots_.reserve(slots_.capacity());
    }
    slots_[slot].object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *slots_[slot].object;
    object.slot_ = slot;
    object.generation_ = slots_[slot].generation;
    object.transform().setParent(parent);
    objects_.push_back(&object);
    ++objectsMade_;
    // Objects are made at load and when pools grow, moments that allocate anyway; the sequences
    // their behaviours start in play then find room waiting.
    scheduler_.reserve(objects_.size());
    return object;
}

void Scene::awaken(GameObject& root) {
    // Collect first: creation callbacks may create more objects, which awaken themselves (so
    // the tree is this call's own; the walk's stack is shared, empty again before any callback).
    std::vector<GameObject*> tree;
    std::vector<Transform*>& stack = walk_;
    stack.assign(1, &root.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().alive_) continue;
        tree.push_back(&t->gameObject());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    for (GameObject* object : tree) {
        const Transform* parent = object->transform().parent();
        const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
        object->alive_ = true;
        object->activeInHierarchy_ = parentActive && object->activeSelf_;
    }
    for (GameObject* object : tree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (c.awoken_) continue;
            c.awoken_ = true;
            if (c.type_->awake) c.type_->awake(c);
            if (object->activeInHierarchy_ && !c.destroyed_) {
                if (c.type_->onEnable) c.type_->onEnable(c);
                queueStart(c);
            }
        }
    }
}

GameObject& Scene::instantiate(const Template& blueprint, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    GameObject& root = blueprint.build(*this, parent);
    root.transform().setPositionAndRotation(position, rotation);
    awaken(root);
    return root;
}

GameObject& Scene::instantiate(const Template& blueprint, Transform* parent) {
    GameObject& root = blueprint.build(*this, parent);
    awaken(root);
    return root;
}

void Scene::destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.push_back(&object);
}

void Scene::dontDestroyOnLoad(GameObject& object) {
    Transform* t = &object.transform();
    while (t->parent())
        t = t->parent();
    t->gameObject().surviveLoad_ = true;
}

GameObject* Scene::find(std::string_view name) const {
    for (GameObject* object : objects_)
        if (object->activeInHierarchy_ && !object->destroyRequested_ && object->name() == name) return object;
    return nullptr;
}

GameObject* Scene::findPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const Transform* current = nullptr;
    while (!path.empty()) {
        const std::size_t cut = path.find('/');
        const std::string_view step = path.substr(0, cut);
        const Transform* next = nullptr;
        if (!current) {
            for (GameObject* object : objects_)
                if (!object->transform().parent() && object->name() == step) {
                    next = &object->transform();
                    break;
                }
        } else {
            for (const Transform* child : current->children())
                if (child->gameObject().name() == step) {
                    next = child;
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return current ? &const_cast<Transform*>(current)->gameObject() : nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> result;
    for (GameObject* object : objects_)
        if (!object->transform().parent()) result.push_back(object);
    return result;
}

GameObject* Scene::resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    return slots_[slot].object.get();
}

void Scene::registerComponent(Component& component) {
    component.order_ = nextOrder_++;
    const ComponentType& type = *component.type_;
    if (type.update) updateList_.push_back(&component);
    if (type.fixedUpdate) fixedList_.push_back(&component);
}

void Scene::componentEnabled(Component& component) {
    if (component.type_->onEnable) component.type_->onEnable(component);
    queueStart(component);
}

void Scene::queueStart(Component& component) {
    if (component.started_) return;
    // During a scan, one made after the component being started is reached by the same scan, in
    // its place; one made before waits for the next scan.
    if (scanning_ && component.order_ < scanOrder_) {
        startsLater_.push_back(&component);
        return;
    }
    const auto at = std::lower_bound(
        pendingStart_.begin() + static_cast<std::ptrdiff_t>(scanNext_), pendingStart_.end(), component.order_,
        [](const Component* c, std::uint64_t order) { return c->order_ < order; });
    if (at != pendingStart_.end() && *at == &component) return;
    pendingStart_.insert(at, &component);
}

void Scene::componentDisabled(Component& component) {
    if (component.type_->onDisable) component.type_->onDisable(component);
    scheduler_.stopAll(component);
    invoker_.cancel(component);
}

void Scene::runPendingStarts() {
    // The list holds only components woken, enabled or added since the last scan, in creation
    // order: a pooled copy that waits inactive costs nothing here until it is taken out. One
    // found inactive leaves the list; enabling it queues it again.
    if (pendingStart_.empty()) return;
    scanning_ = true;
    for (scanNext_ = 0; scanNext_ < pendingStart_.size();) {
        Component* c = pendingStart_[scanNext_++];
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        scanOrder_ = c->order_;
        c->started_ = true;
        // Start callbacks may create and enable components, which queueStart places.
        if (c->type_->start) c->type_->start(*c);
    }
    scanning_ = false;
    scanNext_ = 0;
    pendingStart_.clear();
    pendingStart_.swap(startsLater_);
    const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    std::sort(pendingStart_.begin(), pendingStart_.end(), byOrder);
    pendingStart_.erase(std::unique(pendingStart_.begin(), pendingStart_.end()), pendingStart_.end());
}

void Scene::runPhase(std::vector<Component*>& list, void (*ComponentType::*callback)(Component&)) {
    const std::size_t count = list.size(); // components made during the phase wait for their Start
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) (c->type_->*callback)(*c);
    }
}

void Scene::physicsStep() {
    clock_.physics += clock_.step;
    clock_.inPhysics = true;
    runPhase(fixedList_, &ComponentType::fixedUpdate);
    const float step = fixedDeltaTime();
    for (auto& entry : systems_)
        entry.system->stepBegins(*this);
    for (auto& entry : systems_)
        entry.system->simulate(*this, step);
    ++clock_.physicsSteps;
    for (auto& entry : systems_)
        entry.system->dispatchContacts(*this);
    scheduler_.resumePhysicsWaits();
    clock_.inPhysics = false;
}

void Scene::frame(float realDeltaSeconds) {
    ++clock_.frames;
    for (auto& entry : systems_)
        entry.system->beginFrame(*this);

    const Ticks real = std::clamp<Ticks>(toTicks(realDeltaSeconds), 0, clock_.maxFrame);
    clock_.real += real;
    clock_.frameLength = static_cast<Ticks>(std::llround(static_cast<double>(real) * clock_.timeScale));
    clock_.game += clock_.frameLength;
    clock_.accumulator += clock_.frameLength;

    runPendingStarts();
    while (clock_.step > 0 && clock_.accumulator >= clock_.step) {
        clock_.accumulator -= clock_.step;
        physicsStep();
        runPendingStarts();
    }
    runPendingStarts();
    runPhase(updateList_, &ComponentType::update);
    scheduler_.resumeFrameWaits();
    invoker_.fireDue();

    runPendingStarts();
    flushDestroys();
    if (loadRequested_) reloadScene0();
}

void Scene::teardown(GameObject& root, std::vector<GameObject*>& doomed) {
    if (root.activeInHierarchy_) {
        root.activeSelf_ = false; // ends the subtree's activity with its deactivation callbacks
        root.refreshActiveInHierarchy(false);
    }
    // Destroy callbacks run inside this walk and may make objects (awaken has a stack of its
    // own) but never tear one down.
    std::vector<Transform*>& stack = teardownWalk_;
    stack.assign(1, &root.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& object = t->gameObject();
        object.destroyRequested_ = true;
        object.tornDown_ = true;
        doomed.push_back(&object);
        for (auto& c : object.components_) {
            if (c->awoken_ && c->type_->onDestroy) c->type_->onDestroy(*c);
            scheduler_.stopAll(*c);
            invoker_.cancel(*c);
            c->destroyed_ = true;
        }
        for (Transform* child : t->children())
            stack.push_back(child);
    }
}

void Scene::flushDestroys() {
    if (destroyQueue_.empty()) return;
    std::vector<GameObject*>& doomed = doomed_;
    doomed.clear();
    // Destroy callbacks may ask for more destroys; take the queue in rounds.
    while (!destroyQueue_.empty()) {
        destroyRound_.clear();
        destroyRound_.swap(destroyQueue_);
        for (GameObject* object : destroyRound_)
            if (!object->tornDown_) teardown(*object, doomed);
    }
    auto isDoomed = [](Component* c) { return c->destroyed_; };
    std::erase_if(updateList_, isDoomed);
    std::erase_if(fixedList_, isDoomed);
    std::erase_if(pendingStart_, isDoomed);
    std::erase_if(startsLater_, isDoomed);
    std::erase_if(objects_, [](GameObject* o) { return o->tornDown_; });
    // Children first, so no parent is freed while a child still points at it.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* object = *it;
        object->transform().setParent(nullptr);
        Slot& slot = slots_[object->slot_];
        ++slot.generation;
        freeSlots_.push_back(object->slot_);
        slot.object.reset();
    }
}

void Scene::reloadScene0() {
    loadRequested_ = false;
    ++reloadCount_;
    for (auto& entry : systems_)
        entry.system->sceneUnloading(*this);
    for (GameObject* root : roots())
        if (!root->surviveLoad_) destroy(*root);
    flushDestroys();
    if (builder_) builder_(*this);
}

} // namespace hex
