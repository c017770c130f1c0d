#include "platform/sdl/FrameDriver.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <exception>
#include <iostream>
#endif

namespace hex::sdl {

#ifdef __EMSCRIPTEN__

namespace {

// The frame the page calls, kept for as long as the page lives.
std::function<bool()>& pageFrame() {
    static auto* frame = new std::function<bool()>();
    return *frame;
}

void callPageFrame() {
    try {
        if (!pageFrame()()) emscripten_cancel_main_loop();
    } catch (const std::exception& e) {
        std::cerr << "hexgun: " << e.what() << '\n';
        emscripten_cancel_main_loop();
    }
}

} // namespace

void driveFrames(std::function<bool()> frame, bool) {
    pageFrame() = std::move(frame);
    // 0 frames a second: on the browser's animation frames, which follow the display.
    emscripten_set_main_loop(callPageFrame, 0, 1);
}

#else

void driveFrames(std::function<bool()> frame, bool displayPaces) {
    while (frame())
        if (!displayPaces) SDL_Delay(1); // nothing else paces the loop: leave the processor some rest
}

#endif

} // namespace hex::sdl
