#include "platform/sdl/WindowFit.h"

#include <algorithm>

namespace hex::sdl {
namespace {

ScreenRect centredIn(const ScreenRect& area, int w, int h) {
    return {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

ScreenRect freshWindow(const ScreenRect& area) {
    // Whole pixels throughout, so a size never comes out one short of a float's rounding.
    const int roomW = area.w * kShareTenths / 10, roomH = area.h * kShareTenths / 10;
    int w = kPreferredWidth, h = kPreferredHeight;
    if (w > roomW || h > roomH) {
        // The largest 16:9 window inside the room: held by its width or by its height.
        if (roomW * 9 <= roomH * 16)
            w = roomW, h = roomW * 9 / 16;
        else
            h = roomH, w = roomH * 16 / 9;
    }
    w = std::min(std::max(w, kMinWindowWidth), area.w);
    h = std::min(std::max(h, kMinWindowHeight), area.h);
    return centredIn(area, w, h);
}

bool holds(const ScreenRect& area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h;
}

} // namespace

ScreenRect fitWindow(const std::vector<ScreenRect>& displays, const std::optional<WindowPlace>& remembered) {
    if (displays.empty()) return {0, 0, kPreferredWidth, kPreferredHeight};
    if (remembered) {
        const WindowPlace& r = *remembered;
        const long midX = static_cast<long>(r.x) + r.width / 2, midY = static_cast<long>(r.y) + r.height / 2;
        for (const ScreenRect& area : displays) {
            if (!holds(area, static_cast<int>(midX), static_cast<int>(midY))) continue;
            // Too large for its display now: a fresh window there, not a squeezed one.
            if (r.width > area.w || r.height > area.h) return freshWindow(area);
            const int w = std::max(r.width, kMinWindowWidth), h = std::max(r.height, kMinWindowHeight);
            const int x = std::clamp(r.x, area.x, area.x + area.w - w);
            const int y = std::clamp(r.y, area.y, area.y + area.h - h);
            return {x, y, w, h};
        }
    }
    return freshWindow(displays.front());
}

} // namespace hex::sdl
