/*
 * Resolves a stick from a fixed name or from a TouchStick reference, and reads and writes that
 * choice as scene data. Setting a name drops the reference; setting a reference keeps the old
 * stick until get() reaches the widget.
 */
#include "platform/ui/StickChoice.h"

namespace hex {

Stick StickChoice::get() const {
    // Storing the answer in the mutable stick_ leaves something to return once the widget is gone.
    if (widget_) stick_ = widget_->stick;
    return stick_;
}

void StickChoice::set(Stick stick) {
    stick_ = stick;
    widget_ = Ref<TouchStick>();
}

void StickChoice::set(Ref<TouchStick> widget) {
    widget_ = std::move(widget);
}

// Stick names are tried before paths, so text equal to a name is not looked up as an object.
void FieldCodec<StickChoice>::read(const nlohmann::json& v, StickChoice& out, FieldContext& ctx) {
    if (v.is_string())
        for (const auto& [stick, name] : EnumNames<Stick>::names)
            if (v.get<std::string>() == name) {
                out.set(stick);
                return;
            }
    if (!v.is_string() || v.get<std::string>().empty())
        ctx.fail("expected left|right|skill or a path to a TouchStick object, got " + describeJsonType(v));
    Ref<TouchStick> widget;
    FieldCodec<Ref<TouchStick>>::read(v, widget, ctx);
    // In a checking pass the path is still read, but out keeps its value.
    if (!ctx.checkingOnly()) out.set(std::move(widget));
}

nlohmann::json FieldCodec<StickChoice>::write(const StickChoice& c) {
    if (c.widget()) return pathOf(c.widget().object().get());
    return FieldCodec<Stick>::write(c.get());
}

} // namespace hex
