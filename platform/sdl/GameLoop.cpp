#include "platform/sdl/GameLoop.h"

#include "platform/core/Scene.h"
#include "platform/sdl/DeviceInput.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/ScreenFit.h"

namespace hex::sdl {
namespace {

enum class Hotkey { None, Pause, Debug, Fullscreen };

Hotkey hotkeyOf(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return Hotkey::None;
    switch (e.key.keysym.sym) {
    case SDLK_ESCAPE:
        return Hotkey::Pause;
    case SDLK_F1:
        return Hotkey::Debug;
    case SDLK_F11:
        return Hotkey::Fullscreen;
    case SDLK_RETURN:
        return (e.key.keysym.mod & KMOD_ALT) ? Hotkey::Fullscreen : Hotkey::None;
    default:
        return Hotkey::None;
    }
}

// What still reaches the devices while paused: plugging pads in and out, and Start to resume.
bool passesPause(const SDL_Event& e) {
    return e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED ||
           (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START);
}

} // namespace

void GameLoop::run(Scene& scene) {
    SDL_Renderer& renderer = window_.renderer();
    FramePainter painter(renderer, assets_);
    DeviceInput devices;
    FallbackCamera fallback;
    OverlayState overlay;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(&renderer, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 fpsSince = last;
    std::uint64_t fpsFrames = 0;
    std::uint64_t reloads = scene.reloadCount();
    WorldView view;
    auto togglePause = [&] {
        overlay.paused = !overlay.paused;
        if (overlay.paused) devices.releaseAll(scene);
    };

    for (bool running = true; running;) {
        const glm::vec2 pixels = window_.pixelSize();
        fitToScreen(scene, pixels);
        const PointerSpace space{window_.pointSize(), pixels};
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                devices.releaseAll(scene);
            switch (hotkeyOf(e)) {
            case Hotkey::Pause:
                togglePause();
                continue;
            case Hotkey::Debug:
                overlay.debug = !overlay.debug;
                continue;
            case Hotkey::Fullscreen:
                window_.toggleFullscreen();
                continue;
            case Hotkey::None:
                break;
            }
            if (overlay.paused && !passesPause(e)) continue;
            if (devices.handle(e, scene, space) == DeviceRequest::TogglePause) togglePause();
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const auto realDelta = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        if (!overlay.paused) {
            devices.update(scene, view);
            scene.frame(realDelta); // the scene holds overlong frames to its maximum itself
            ++overlay.frames;
        }
        if (scene.reloadCount() != reloads) {
            reloads = scene.reloadCount();
            fallback.reset();
        }
        fitToScreen(scene, pixels);
        fallback.follow(scene, pixels, overlay.paused ? 0.0f : scene.deltaTime());
        view = viewOf(scene, fallback, pixels);
        devices.showTouchControls(scene);

        SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 255);
        SDL_RenderClear(&renderer);
        painter.draw(scene, view, overlay);
        SDL_RenderPresent(&renderer);

        ++fpsFrames;
        if (const double span = static_cast<double>(now - fpsSince) / ticksPerSecond; span >= 0.5) {
            overlay.fps = static_cast<double>(fpsFrames) / span;
            fpsFrames = 0;
            fpsSince = now;
        }
        // Without vsync nothing paces the loop: leave the processor some rest.
        if (!vsync) SDL_Delay(1);
    }
}

} // namespace hex::sdl
