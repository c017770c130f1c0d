#pragma once
// Shared pieces of the SDL backend tests: dummy drivers (no display, no sound card needed),
// pixel access to off-screen pictures, and comparisons between two pictures of one scene.
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::test {

// Dummy video and audio and the software renderer, unless the caller chose drivers already.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
}

// A software renderer on a small surface: enough to make textures.
class OffscreenRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(renderer) << SDL_GetError();
    }
    sdl::SdlLibraries libraries{0};
    sdl::SurfacePtr surface;
    sdl::RendererPtr renderer;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// ARGB8888 pictures, as renderOffscreen makes them.
inline Uint32 pixelAt(const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
}
inline SDL_Color colourAt(const SDL_Surface& s, int x, int y) {
    const Uint32 p = pixelAt(s, x, y);
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
            static_cast<Uint8>(p >> 24)};
}

// Where two pictures of the same size differ, against a region of interest.
struct Difference {
    int inside = 0;              // differing pixels inside the region
    int outside = 0;             // and outside it
    SDL_Rect bounds{0, 0, 0, 0}; // of all differing pixels; empty when none
    int area(const SDL_Rect& r) const { return r.w * r.h; }
};

inline Difference compare(const SDL_Surface& a, const SDL_Surface& b, const SDL_Rect& region) {
    Difference d;
    int x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            if (pixelAt(a, x, y) == pixelAt(b, x, y)) continue;
            const bool in =
                x >= region.x && y >= region.y && x < region.x + region.w && y < region.y + region.h;
            ++(in ? d.inside : d.outside);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 >= 0) d.bounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return d;
}

inline SDL_Rect grown(SDL_Rect r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}
inline bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
inline std::string show(const SDL_Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + "]";
}

} // namespace hex::test
