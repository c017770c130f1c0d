#pragma once
// `hexgun` without a mode: plays the scene in a window. Where there is no display (or this
// build has no window backend) it says so and runs the headless demo instead.
#include "app/HeadlessRunner.h"

namespace hex {

int playInWindow(const HeadlessOptions& options);

} // namespace hex
