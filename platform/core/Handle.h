#pragma once
// Generational handles between scene objects. A handle never dangles: once its object is
// destroyed (at the end of the frame that asked for it) the handle reports null, even if the
// object's slot has been reused since.
#include <cstdint>

namespace hex {

class Scene;
class GameObject;

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(GameObject* object);

    // The object, or nullptr when unset or destroyed.
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const = default;

private:
    Scene* scene_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A handle to a component of type T; alive as long as its object is.
template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* component)
        : object_(component ? component->ownerObject() : nullptr), component_(component) {}

    T* get() const { return object_.get() ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const ObjectRef& object() const { return object_; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

} // namespace hex
