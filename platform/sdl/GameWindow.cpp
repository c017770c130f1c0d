#include "platform/sdl/GameWindow.h"

#include <iostream>
#include <string_view>

namespace hex::sdl {

GameWindow::GameWindow(const char* title, ScreenRect place, bool fullscreen) {
    window_.reset(SDL_CreateWindow(title, place.x, place.y, place.w, place.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) fail("cannot open the game window");
    SDL_SetWindowMinimumSize(window_.get(), kMinWindowWidth, kMinWindowHeight);
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // No GPU (a virtual machine, a remote desktop): the software renderer still plays.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) fail("cannot make a renderer for the game window");
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    if (fullscreen) setFullscreen(true);
}

GameWindow::GameWindow(const char* title, int width, int height)
    : GameWindow(title, ScreenRect{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                   static_cast<int>(SDL_WINDOWPOS_CENTERED), width, height}) {
}

glm::vec2 GameWindow::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

glm::vec2 GameWindow::pointSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

bool GameWindow::fullscreen() const {
    return spanning_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

ScreenRect GameWindow::currentRect() const {
    ScreenRect r;
    SDL_GetWindowPosition(window_.get(), &r.x, &r.y);
    SDL_GetWindowSize(window_.get(), &r.w, &r.h);
    return r;
}

WindowPlace GameWindow::windowedPlace() const {
    const ScreenRect r = fullscreen() && beforeFullscreen_ ? *beforeFullscreen_ : currentRect();
    return {r.x, r.y, r.w, r.h};
}

void GameWindow::toggleFullscreen() {
    setFullscreen(!fullscreen());
}

bool GameWindow::desktopHonoursFullscreen() const {
    // X11 asks the window manager to make a window full screen; with none running (a bare X
    // server, a kiosk) nothing happens, yet SDL reports the display's size and the drawing is
    // laid out for a screen the window does not cover. A window manager frames the (bordered)
    // game window and says how large the frame is; with none, SDL finds no frame at all.
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0) return false;
    return top > 0 || left > 0 || bottom > 0 || right > 0;
}

void GameWindow::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    SDL_Window* w = window_.get();
    if (on) {
        beforeFullscreen_ = currentRect();
        if (desktopHonoursFullscreen()) {
            // Not fatal: the game goes on in the window it has.
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
                std::cerr << "hexgun: cannot switch full screen: " << SDL_GetError() << '\n';
                beforeFullscreen_.reset();
            }
            return;
        }
        // By hand: a borderless window over the whole display it is on.
        SDL_Rect display{};
        const int index = SDL_GetWindowDisplayIndex(w);
        if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
            std::cerr << "hexgun: cannot switch full screen: " << SDL_GetError() << '\n';
            beforeFullscreen_.reset();
            return;
        }
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, display.x, display.y);
        SDL_SetWindowSize(w, display.w, display.h);
        spanning_ = true;
        return;
    }
    if (spanning_) {
        spanning_ = false;
        SDL_SetWindowBordered(w, SDL_TRUE);
    } else if (SDL_SetWindowFullscreen(w, 0) != 0) {
        std::cerr << "hexgun: cannot leave full screen: " << SDL_GetError() << '\n';
        return;
    }
    if (beforeFullscreen_) {
        SDL_SetWindowSize(w, beforeFullscreen_->w, beforeFullscreen_->h);
        SDL_SetWindowPosition(w, beforeFullscreen_->x, beforeFullscreen_->y);
        beforeFullscreen_.reset();
    }
}

std::vector<ScreenRect> GameWindow::usableDisplays() {
    std::vector<ScreenRect> out;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

} // namespace hex::sdl
