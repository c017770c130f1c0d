#pragma once
// Base of every component on a scene object: the game's behaviours and the engine's built-ins
// (bodies, colliders, widgets). Components are made by their ComponentType, owned by their
// object and destroyed with it. Each concrete class provides `static const ComponentType& type()`.
#include <cstdint>

#include "platform/core/ComponentType.h"

namespace hex {

class GameObject;
class Transform;
class Scene;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    GameObject* ownerObject() const { return object_; }
    Transform& transform() const;
    Scene& scene() const { return *scene_; }
    const ComponentType& componentType() const { return *type_; }
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Scheduler;

    GameObject* object_ = nullptr;
    Scene* scene_ = nullptr; // the object's, kept here: timed sequences ask for the clock every frame
    const ComponentType* type_ = nullptr;
    std::uint64_t order_ = 0; // creation order: the order of every phase
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    std::uint32_t firstRoutine_ = UINT32_MAX; // head of this component's running timed sequences
};

} // namespace hex
