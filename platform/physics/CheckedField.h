#pragma once
// A field-table entry for a plain member whose value has a rule (a size above 0): a scene file or
// scenario `set` that breaks the rule gets an error naming the file, object and field, so the
// physics world never sees a shape it would refuse in the middle of a step.
#include <string>
#include <utility>

#include "platform/serial/Codecs.h"
#include "platform/serial/FieldTable.h"

namespace hex {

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
