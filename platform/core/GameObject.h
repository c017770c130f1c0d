#pragma once
// A scene object: name, tag, physics layer, active flag, transform and components. Objects are
// made and destroyed only through their Scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace hex {

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs the activation callbacks of the subtree at once; deactivation runs the
    // deactivation callbacks and stops the subtree's timed sequences and repeating calls.
    void SetActive(bool active);
    bool isDestroyed() const { return destroyRequested_; }

    // "/Root/Child/Leaf": how scenarios, dumps and error messages name an object.
    std::string path() const;

    Component* addComponent(const ComponentType& type);
    template <class T> T* AddComponent() { return static_cast<T*>(addComponent(T::type())); }

    Component* getComponent(const ComponentType& type) const;
    template <class T> T* GetComponent() const { return static_cast<T*>(getComponent(T::type())); }
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class ObjectRef;
    void refreshActiveInHierarchy(bool parentActive);

    Scene& scene_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // false until the scene brings the object to life
    bool alive_ = false;             // creation callbacks have run
    bool destroyRequested_ = false;
    bool tornDown_ = false; // its destroy callbacks have run; freed at the end of this flush
    bool surviveLoad_ = false;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

} // namespace hex
