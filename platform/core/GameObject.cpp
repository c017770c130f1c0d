/*
 * Keeps an object's effective active state in step with its own flag and its ancestors', and
 * reports changes to the scene component by component. SetActive starts a recomputation that runs
 * down the subtree, parents before children, while addComponent brings a late component into the
 * same state.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Scene.h"

namespace hex {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), transform_(*this), name_(std::move(name)) {
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Before the object comes alive the flag is just stored, with no callbacks run.
    if (!alive_) return;
    const Transform* parent = transform_.parent();
    refreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk: a child switched off itself stays false when its parent
    // turns on, so its subtree is skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components may add children or components from their callbacks: walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) continue;
        if (now)
            scene_.componentEnabled(c);
        else
            scene_.componentDisabled(c);
    }
    for (std::size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        // Passes the member rather than `now`, since a callback above may have toggled this object
        // again.
        if (child.alive_) child.refreshActiveInHierarchy(activeInHierarchy_);
    }
}

std::string GameObject::path() const {
    std::string result;
    for (const Transform* t = &transform_; t; t = t->parent())
        result.insert(0, "/" + t->gameObject().name());
    return result;
}

Component* GameObject::addComponent(const ComponentType& type) {
    Component* component = type.create();
    // These links must be set before registration and Awake, which may use them. The type is kept
    // by address, so it must outlive the component.
    component->object_ = this;
    component->scene_ = &scene_;
    component->type_ = &type;
    components_.emplace_back(component);
    scene_.registerComponent(*component);
    if (alive_) {
        component->awoken_ = true;
        if (type.awake) type.awake(*component);
        // Tested after Awake, so an Awake that deactivates the object leaves the component without
        // an enable.
        if (activeInHierarchy_) scene_.componentEnabled(*component);
    }
    return component;
}

Component* GameObject::getComponent(const ComponentType& type) const {
    for (const auto& c : components_)
        if (c->type_->isA(type)) return c.get();
    return nullptr;
}

Transform& Component::transform() const {
    return object_->transform();
}
bool Component::isActiveAndEnabled() const {
    return object_->alive_ && object_->activeInHierarchy() && !destroyed_;
}

ObjectRef::ObjectRef(GameObject* object) {
    if (!object) return;
    scene_ = &object->scene();
    slot_ = object->slot_;
    generation_ = object->generation_;
}

GameObject* ObjectRef::get() const {
    return scene_ ? scene_->resolve(slot_, generation_) : nullptr;
}

} // namespace hex
