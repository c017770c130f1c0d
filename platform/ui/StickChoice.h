#pragma once
// A field naming which stick a behaviour reads: a stick's name (`left`, `right`, `skill`) or a
// path to a TouchStick object (`/UI/LeftStick`), whose own `stick` then decides. The path is
// followed each time the value is read, so the TouchStick's fields may be set after the field
// that names it and a stick reassigned later is followed; a destroyed TouchStick leaves the
// stick it last named.
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "platform/serial/Codecs.h"
#include "platform/ui/TouchStick.h"

namespace hex {

class StickChoice {
public:
    StickChoice(Stick stick = Stick::Left) : stick_(stick) {}

    Stick get() const;
    operator Stick() const { return get(); }

    // For the field codec.
    void set(Stick stick);
    void set(Ref<TouchStick> widget);
    const Ref<TouchStick>& widget() const { return widget_; }

private:
    mutable Stick stick_;
    Ref<TouchStick> widget_;
};

template <> struct FieldCodec<StickChoice> {
    static constexpr const char* kind = "stick";
    static void read(const nlohmann::json& v, StickChoice& out, FieldContext& ctx);
    static nlohmann::json write(const StickChoice& c);
};

} // namespace hex
