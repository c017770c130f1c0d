#pragma once
// Field-table entries beyond a plain member (Describe<T>::field): fields whose writes go through
// a setter (a slider clamps its value on every write), state a scenario may dump but no file or
// scenario may write (an animator's current state), and plain members whose value has a rule (a
// size above 0), so a file that breaks it gets an error naming the file, object and field instead
// of a failure in the middle of a step. Gather them in a FieldTable and add it to a Describe<T>
// chain with fieldsOf().
#include <string>
#include <type_traits>
#include <utility>

#include "platform/serial/Codecs.h"
#include "platform/serial/FieldTable.h"

namespace hex {

// `get(const T&) -> V`, `set(T&, V)`. The JSON value is read over the current one, as for a plain
// field, and then handed to the setter.
template <class T, class V, class Get, class Set>
FieldDesc propertyField(std::string name, Get get, Set set) {
    FieldDesc desc;
    desc.name = std::move(name);
    desc.kind = FieldCodec<V>::kind;
    desc.read = [get, set](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        V value = get(static_cast<const T&>(c));
        FieldCodec<V>::read(v, value, ctx);
        set(static_cast<T&>(c), std::move(value));
    };
    desc.write = [get](const Component& c) { return FieldCodec<V>::write(get(static_cast<const T&>(c))); };
    return desc;
}

// Dumped like any field; writing it is an error that names it.
template <class T, class V, class Get> FieldDesc readOnlyField(std::string name, Get get) {
    FieldDesc desc;
    desc.name = std::move(name);
    desc.kind = std::string("read-only ") + FieldCodec<V>::kind;
    desc.read = [](Component&, const nlohmann::json&, FieldContext& ctx) {
        ctx.fail("is read-only: it shows what the component is doing");
    };
    desc.write = [get](const Component& c) { return FieldCodec<V>::write(get(static_cast<const T&>(c))); };
    return desc;
}

// `ok(const M&) -> bool`; `rule` says what is expected ("expected a number above 0").
template <class T, class M, class C, class Ok>
FieldDesc checkedField(std::string name, M C::*member, Ok ok, std::string rule) {
    static_assert(std::is_base_of_v<C, T>);
    FieldDesc desc;
    desc.name = std::move(name);
    desc.kind = FieldCodec<M>::kind;
    desc.read = [member, ok, rule](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        M value = static_cast<T&>(c).*member;
        FieldCodec<M>::read(v, value, ctx);
        if (!ok(value)) ctx.fail(rule + ", got " + v.dump());
        static_cast<T&>(c).*member = std::move(value);
    };
    desc.write = [member](const Component& c) {
        return FieldCodec<M>::write(static_cast<const T&>(c).*member);
    };
    return desc;
}

} // namespace hex
