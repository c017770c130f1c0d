/*
 * Resolves an operation name through the component's type before handing the operation to the
 * scene's invoker, so an unknown name throws at the scheduling call, not when the delay runs out.
 */
#include "platform/core/Behaviour.h"

#include <stdexcept>
#include <string>

namespace hex {

const Operation& Behaviour::operation(std::string_view name) const {
    if (const Operation* op = componentType().findOperation(name)) return *op;
    throw std::logic_error(componentType().name + " publishes no operation \"" + std::string(name) + "\"");
}

void Behaviour::Invoke(std::string_view name, float delay) {
    scene().invoker().invoke(*this, operation(name), delay);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float period) {
    scene().invoker().invokeRepeating(*this, operation(name), delay, period);
}

} // namespace hex
