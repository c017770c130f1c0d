/*
 * Reads, writes and runs the link from a button to an operation on another object. The reader and
 * callBinding both find the component through publisherOf, once to check the scene data and again
 * at each press, so the two lookups can give different answers.
 */
#include "platform/ui/ClickBinding.h"

#include <stdexcept>

namespace hex {

Component* publisherOf(const GameObject& object, const std::string& operation) {
    // The first match wins: if two components publish the same name, the later one is not reached.
    for (const auto& c : object.components())
        if (c->componentType().findOperation(operation)) return c.get();
    return nullptr;
}

void callBinding(const ClickBinding& binding, const Component& holder, const char* field) {
    GameObject* target = binding.object.get();
    if (!target) return;
    // Looked up now, not when the scene was built: components added since count too.
    Component* publisher = publisherOf(*target, binding.call);
    if (!publisher)
        throw std::logic_error(holder.gameObject().path() + ": " + holder.componentType().name + "." + field +
                               ": no component of \"" + target->path() + "\" publishes an operation \"" +
                               binding.call + "\"");
    // publisherOf has just found this operation on the same component, so the lookup has a result.
    // The empty braces pass no arguments, which is why read checks the arity.
    publisher->componentType().findOperation(binding.call)->call(*publisher, {});
}

void FieldCodec<ClickBinding>::read(const nlohmann::json& v, ClickBinding& out, FieldContext& ctx) {
    if (!v.is_object())
        ctx.fail("expected {\"object\": path, \"call\": operation}, got " + describeJsonType(v));
    for (const auto& [key, _] : v.items())
        if (key != "object" && key != "call")
            ctx.fail("unknown key \"" + key + "\" (a click binding has \"object\" and \"call\")");
    if (!v.contains("object") || !v.contains("call"))
        ctx.fail("a click binding needs both \"object\" and \"call\"");
    if (!v["call"].is_string() || v["call"].get<std::string>().empty())
        ctx.fail("\"call\" names an operation, got " + describeJsonType(v["call"]));
    // Built in a local so that out is written in one step, after the checks.
    ClickBinding binding;
    binding.call = v["call"].get<std::string>();
    FieldCodec<ObjectRef>::read(v["object"], binding.object, ctx);
    // A reference that gives no object here skips the publisher and arity checks; callBinding
    // likewise does nothing while the reference is empty.
    if (GameObject* target = binding.object.get()) {
        const Component* publisher = publisherOf(*target, binding.call);
        if (!publisher)
            ctx.fail("no component of \"" + target->path() + "\" publishes an operation \"" + binding.call +
                     "\"");
        const Operation* op = publisher->componentType().findOperation(binding.call);
        // An operation with arity 1, for instance, is reported here at load instead of being
        // called without its argument at the first press.
        if (op->arity != 0)
            ctx.fail(publisher->componentType().name + "." + binding.call + " takes " +
                     std::to_string(op->arity) + " argument(s); a button calls with none");
    }
    out = std::move(binding);
}

nlohmann::json FieldCodec<ClickBinding>::write(const ClickBinding& b) {
    // Writes the same two keys that read requires, with the object as a path.
    return {{"object", pathOf(b.object.get())}, {"call", b.call}};
}

} // namespace hex
