#pragma once
// The widget component types scene files may name: Canvas, Widget, Image, Text, Slider, Button,
// TouchStick.
namespace hex {

class TypeRegistry;

void registerUiTypes(TypeRegistry& registry);

} // namespace hex
