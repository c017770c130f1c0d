#include "platform/sdl/GameLoop.h"

#include <optional>

#include "platform/core/Scene.h"
#include "platform/sdl/DeviceInput.h"
#include "platform/sdl/FrameDriver.h"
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

bool hidesWindow(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

} // namespace

struct GameLoop::State {
    State(SDL_Renderer& renderer, const AssetPaths& assets) : painter(renderer, assets) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(&renderer, &info);
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }

    FramePainter painter;
    DeviceInput devices;
    FallbackCamera fallback;
    OverlayState overlay;
    bool vsync = false;
    bool drawn = false; // a frame has been presented
    double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 fpsSince = last;
    std::uint64_t fpsFrames = 0;
    std::optional<std::uint64_t> reloads; // the scene's count when this loop last looked
    WorldView view;

    void setPaused(Scene& scene, bool paused) {
        overlay.paused = paused;
        if (paused) devices.releaseAll(scene);
    }
};

GameLoop::GameLoop(GameWindow& window, const AssetPaths& assets)
    : window_(window), state_(std::make_unique<State>(window.renderer(), assets)) {
}

GameLoop::~GameLoop() = default;

bool GameLoop::paused() const {
    return state_->overlay.paused;
}

std::uint64_t GameLoop::frames() const {
    return state_->overlay.frames;
}

void GameLoop::run(Scene& scene) {
    driveFrames([this, &scene] { return frame(scene); }, state_->vsync);
}

bool GameLoop::frame(Scene& scene) {
    State& s = *state_;
    SDL_Renderer& renderer = window_.renderer();
    if (!s.reloads) s.reloads = scene.reloadCount();
    bool running = true;
    const glm::vec2 pixels = window_.pixelSize();
    fitToScreen(scene, pixels);
    const PointerSpace space{window_.pointSize(), pixels};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            s.devices.releaseAll(scene);
        // SDL hides and shows the window as it makes its renderer; nothing is on screen to pause
        // before the first frame.
        if (hidesWindow(e) && s.drawn) s.setPaused(scene, true);
        switch (hotkeyOf(e)) {
        case Hotkey::Pause:
            s.setPaused(scene, !s.overlay.paused);
            continue;
        case Hotkey::Debug:
            s.overlay.debug = !s.overlay.debug;
            continue;
        case Hotkey::Fullscreen:
            window_.toggleFullscreen();
            continue;
        case Hotkey::None:
            break;
        }
        if (s.overlay.paused) {
            // A phone has no Esc: a tap on the pause screen resumes, and is used up by it.
            if (e.type == SDL_FINGERDOWN) s.setPaused(scene, false);
            if (!passesPause(e)) continue;
        }
        if (s.devices.handle(e, scene, space) == DeviceRequest::TogglePause)
            s.setPaused(scene, !s.overlay.paused);
    }

    const Uint64 now = SDL_GetPerformanceCounter();
    const auto realDelta = static_cast<float>(static_cast<double>(now - s.last) / s.ticksPerSecond);
    s.last = now;
    if (!s.overlay.paused) {
        s.devices.update(scene, s.view);
        scene.frame(realDelta); // the scene holds overlong frames to its maximum itself
        ++s.overlay.frames;
    }
    if (scene.reloadCount() != *s.reloads) {
        s.reloads = scene.reloadCount();
        s.fallback.reset();
    }
    fitToScreen(scene, pixels);
    s.fallback.follow(scene, pixels.x / pixels.y, s.overlay.paused ? 0.0f : scene.deltaTime());
    s.view = viewOf(scene, s.fallback, pixels);
    s.devices.showTouchControls(scene);

    SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 255);
    SDL_RenderClear(&renderer);
    s.painter.draw(scene, s.view, s.overlay);
    SDL_RenderPresent(&renderer);
    s.drawn = true;

    ++s.fpsFrames;
    if (const double span = static_cast<double>(now - s.fpsSince) / s.ticksPerSecond; span >= 0.5) {
        s.overlay.fps = static_cast<double>(s.fpsFrames) / span;
        s.fpsFrames = 0;
        s.fpsSince = now;
    }
    return running;
}

} // namespace hex::sdl
