#pragma once
// Declares a component class to the engine: its scene name, its fields and its operations.
//
//     const ComponentType& PlayerCtrl::type() {
//         static const DescribedType d = Describe<PlayerCtrl>("PlayerCtrl")
//             .field("speedMax", &PlayerCtrl::speedMax)
//             .op("Jump2", &PlayerCtrl::Jump2)
//             .done();
//         return d.type;
//     }
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/ComponentType.h"
#include "platform/serial/Codecs.h"
#include "platform/serial/FieldTable.h"

namespace hex {

// A component type together with its field table; never copied, so the table's address holds.
struct DescribedType {
    ComponentType type;
    FieldTable fields;

    DescribedType(ComponentType t, FieldTable f) : type(std::move(t)), fields(std::move(f)) {
        type.fields = &fields;
    }
    DescribedType(const DescribedType&) = delete;
    DescribedType& operator=(const DescribedType&) = delete;
};

namespace detail {

template <class A> A fromOpArg(const OpArg& arg) {
    if constexpr (std::is_same_v<A, bool>) {
        if (const bool* b = std::get_if<bool>(&arg)) return *b;
        throw std::invalid_argument("expected a boolean argument");
    } else if constexpr (std::is_arithmetic_v<A>) {
        if (const double* d = std::get_if<double>(&arg)) return static_cast<A>(*d);
        throw std::invalid_argument("expected a number argument");
    } else {
        if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
        throw std::invalid_argument("expected a string argument");
    }
}

} // namespace detail

template <class T> class Describe {
public:
    explicit Describe(std::string name, const ComponentType* base = nullptr)
        : type_(ComponentType::of<T>(std::move(name), base)) {}

    // Fields of a base class are declared through the derived class's table: `Base::*` members work.
    template <class M, class C> Describe& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldDesc desc;
        desc.name = std::move(name);
        desc.kind = FieldCodec<M>::kind;
        desc.read = [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            FieldCodec<M>::read(v, static_cast<T&>(c).*member, ctx);
        };
        desc.write = [member](const Component& c) {
            return FieldCodec<M>::write(static_cast<const T&>(c).*member);
        };
        table_.fields.push_back(std::move(desc));
        return *this;
    }

    // Includes every field of another described table (a base engine type's fields).
    Describe& fieldsOf(const FieldTable& other) {
        table_.fields.insert(table_.fields.end(), other.fields.begin(), other.fields.end());
        return *this;
    }

    // Publishes an operation callable by name (buttons, repeating calls, scenario calls).
    // Arguments arrive as numbers, booleans or strings and are converted to the parameters.
    template <class C, class R, class... A> Describe& op(std::string name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        Operation operation;
        operation.name = std::move(name);
        operation.arity = static_cast<int>(sizeof...(A));
        operation.call = [fn](Component& c, OpArgs args) {
            if (args.size() != sizeof...(A))
                throw std::invalid_argument("takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                                            std::to_string(args.size()));
            callWith(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
        };
        type_.operations.push_back(std::move(operation));
        return *this;
    }

    DescribedType done() { return DescribedType(std::move(type_), std::move(table_)); }

private:
    template <class C, class R, class... A, std::size_t... I>
    static void callWith(T& self, R (C::*fn)(A...), [[maybe_unused]] OpArgs args, std::index_sequence<I...>) {
        (self.*fn)(detail::fromOpArg<std::decay_t<A>>(args[I])...);
    }

    ComponentType type_;
    FieldTable table_;
};

} // namespace hex
