#include "platform/sdl/GameWindow.h"

#include <iostream>

namespace hex::sdl {

GameWindow::GameWindow(const char* title, int width, int height) {
    window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) fail("cannot open the game window");
    SDL_SetWindowMinimumSize(window_.get(), 320, 180);
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    // No GPU (a virtual machine, a remote desktop): the software renderer still plays.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) fail("cannot make a renderer for the game window");
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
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
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::toggleFullscreen() {
    // Not fatal: the game goes on in the window it has.
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::cerr << "hexgun: cannot switch full screen: " << SDL_GetError() << '\n';
}

} // namespace hex::sdl
