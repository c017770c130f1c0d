#pragma once
// What the engine knows of a component class: its name in scene files, how to make one, which
// lifecycle callbacks it has (detected at compile time, so a behaviour pays only for the callbacks
// it defines), its callable operations by name and, opaque to the core, its field table.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hex {

class Component;
class Collider2D;
struct Collision2D;
struct FieldTable;

// An argument of an operation called by name (scenario calls, buttons, repeating calls).
using OpArg = std::variant<double, bool, std::string>;
using OpArgs = std::span<const OpArg>;

struct Operation {
    std::string name;
    int arity = 0;
    std::function<void(Component&, OpArgs)> call;
};

struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr; // for lookups by an abstract engine type (Collider2D)
    Component* (*create)() = nullptr;    // nullptr for abstract types

    void (*awake)(Component&) = nullptr;
    void (*onEnable)(Component&) = nullptr;
    void (*onDisable)(Component&) = nullptr;
    void (*start)(Component&) = nullptr;
    void (*update)(Component&) = nullptr;
    void (*fixedUpdate)(Component&) = nullptr;
    void (*onDestroy)(Component&) = nullptr;
    void (*triggerEnter)(Component&, Collider2D&) = nullptr;
    void (*triggerStay)(Component&, Collider2D&) = nullptr;
    void (*triggerExit)(Component&, Collider2D&) = nullptr;
    void (*collisionEnter)(Component&, const Collision2D&) = nullptr;
    void (*collisionStay)(Component&, const Collision2D&) = nullptr;
    void (*collisionExit)(Component&, const Collision2D&) = nullptr;

    std::vector<Operation> operations;
    const FieldTable* fields = nullptr;

    bool isA(const ComponentType& other) const {
        for (const ComponentType* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    bool hasContactCallbacks() const {
        return triggerEnter || triggerStay || triggerExit || collisionEnter || collisionStay || collisionExit;
    }
    const Operation* findOperation(std::string_view opName) const {
        for (const Operation& op : operations)
            if (op.name == opName) return &op;
        return nullptr;
    }

    // Fills name, factory and the callbacks class T defines: Awake, OnEnable, OnDisable, Start,
    // Update, FixedUpdate, OnDestroy, OnTriggerEnter2D/Stay2D/Exit2D(Collider2D&),
    // OnCollisionEnter2D/Stay2D/Exit2D(const Collision2D&).
    template <class T> static ComponentType of(std::string typeName, const ComponentType* baseType = nullptr);
};

template <class T> ComponentType ComponentType::of(std::string typeName, const ComponentType* baseType) {
    ComponentType t;
    t.name = std::move(typeName);
    t.base = baseType;
    if constexpr (!std::is_abstract_v<T>) t.create = []() -> Component* { return new T(); };
    if constexpr (requires(T & c) { c.Awake(); }) t.awake = [](Component& c) { static_cast<T&>(c).Awake(); };
    if constexpr (requires(T & c) { c.OnEnable(); })
        t.onEnable = [](Component& c) { static_cast<T&>(c).OnEnable(); };
    if constexpr (requires(T & c) { c.OnDisable(); })
        t.onDisable = [](Component& c) { static_cast<T&>(c).OnDisable(); };
    if constexpr (requires(T & c) { c.Start(); }) t.start = [](Component& c) { static_cast<T&>(c).Start(); };
    if constexpr (requires(T & c) { c.Update(); })
        t.update = [](Component& c) { static_cast<T&>(c).Update(); };
    if constexpr (requires(T & c) { c.FixedUpdate(); })
        t.fixedUpdate = [](Component& c) { static_cast<T&>(c).FixedUpdate(); };
    if constexpr (requires(T & c) { c.OnDestroy(); })
        t.onDestroy = [](Component& c) { static_cast<T&>(c).OnDestroy(); };
    if constexpr (requires(T & c, Collider2D & o) { c.OnTriggerEnter2D(o); })
        t.triggerEnter = [](Component& c, Collider2D& o) { static_cast<T&>(c).OnTriggerEnter2D(o); };
    if constexpr (requires(T & c, Collider2D & o) { c.OnTriggerStay2D(o); })
        t.triggerStay = [](Component& c, Collider2D& o) { static_cast<T&>(c).OnTriggerStay2D(o); };
    if constexpr (requires(T & c, Collider2D & o) { c.OnTriggerExit2D(o); })
        t.triggerExit = [](Component& c, Collider2D& o) { static_cast<T&>(c).OnTriggerExit2D(o); };
    if constexpr (requires(T & c, const Collision2D& o) { c.OnCollisionEnter2D(o); })
        t.collisionEnter = [](Component& c, const Collision2D& o) {
            static_cast<T&>(c).OnCollisionEnter2D(o);
        };
    if constexpr (requires(T & c, const Collision2D& o) { c.OnCollisionStay2D(o); })
        t.collisionStay = [](Component& c, const Collision2D& o) { static_cast<T&>(c).OnCollisionStay2D(o); };
    if constexpr (requires(T & c, const Collision2D& o) { c.OnCollisionExit2D(o); })
        t.collisionExit = [](Component& c, const Collision2D& o) { static_cast<T&>(c).OnCollisionExit2D(o); };
    return t;
}

} // namespace hex
