#pragma once
// The component types the screens around the game (pause menu, settings, remap, touch layout
// editor, run banner) may name: the widgets and the screens' behaviours.
#include "platform/serial/TypeRegistry.h"

namespace hex {

const TypeRegistry& menuTypes();

} // namespace hex
