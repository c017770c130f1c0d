#pragma once
// Where the game's window opens: arithmetic only, so it is tested without a display.
//
// A new window is 1280×720 where that fits in nine tenths of each side of the display's usable area (the
// desktop without its panels), otherwise the largest 16:9 window that does, centred; never smaller than the
// window's minimum size, never larger than the usable area. A window place remembered from the last run is
// kept when its middle lies on one of the displays, shrunk to fit that display and moved wholly onto it (a
// display unplugged or made smaller since); otherwise the new window opens on the first display.
#include <optional>
#include <vector>

#include "platform/settings/Settings.h"

namespace hex::sdl {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScreenRect&) const = default;
};

inline constexpr int kPreferredWidth = 1280, kPreferredHeight = 720;
inline constexpr int kMinWindowWidth = 320, kMinWindowHeight = 180;
// Some room around the window for the title bar and the desktop: nine tenths of each side.
inline constexpr int kShareTenths = 9;

// `displays`: the usable areas, the first the primary one; empty means none known (1280×720
// at 0, 0 then).
ScreenRect fitWindow(const std::vector<ScreenRect>& displays, const std::optional<WindowPlace>& remembered);

} // namespace hex::sdl
