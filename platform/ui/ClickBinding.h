#pragma once
// What a button does when pressed: call the operation `call` of the component on `object` that
// publishes it. Written in scene files as {"object": "/Box1", "call": "Huoqu"}. When the scene
// is built, the binding is checked: the object must have a component publishing that operation,
// and the operation must take no arguments (a button passes none).
#include <string>

#include "platform/core/Handle.h"
#include "platform/serial/Codecs.h"

namespace hex {

struct ClickBinding {
    ObjectRef object;
    std::string call;
};

// The component on `object` that publishes `operation`, in component order; nullptr if none.
Component* publisherOf(const GameObject& object, const std::string& operation);

// Calls the binding's operation. A binding whose object has been destroyed does nothing; one
// whose object no longer publishes the operation is a std::logic_error naming `holder` and
// `field`.
void callBinding(const ClickBinding& binding, const Component& holder, const char* field);

template <> struct FieldCodec<ClickBinding> {
    static constexpr const char* kind = "click binding";
    static void read(const nlohmann::json& v, ClickBinding& out, FieldContext& ctx);
    static nlohmann::json write(const ClickBinding& b);
};

} // namespace hex
