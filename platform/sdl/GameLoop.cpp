/*
 * Sorts SDL events between the shell, the screens and the game scene, steps both scenes by the
 * same measured time, then draws and presents. The helpers at the top read one event or find the
 * button under a point; frame() tries them in a fixed order, and a branch that uses an event up
 * goes straight to the next one. State carries the clock, the camera view and the pause state from
 * one pass to the next.
 */
#include "platform/sdl/GameLoop.h"

#include <optional>

#include "platform/core/Scene.h"
#include "platform/input/RawInput.h"
#include "platform/media/FrameHold.h"
#include "platform/sdl/DeviceInput.h"
#include "platform/sdl/FrameDriver.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameShell.h"
#include "platform/ui/HitTest.h"

namespace hex::sdl {
namespace {

// Keys the loop keeps for itself: frame() goes to the next event on any value but None, so neither
// the screens nor the game gets them.
enum class Hotkey { None, Pause, Debug, Fullscreen };

// Key repeats give None, so holding F11 switches once instead of flickering.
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
        // Plain Enter must stay None, since menuMoveOf() reads it as Confirm.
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

// The topmost button of the screens' canvases under the point, if any.
Button* screenButtonAt(const Scene& screens, glm::vec2 point) {
    // Later objects count as lying on top, hence the backward walk. A canvas hit outside its
    // buttons does not block the ones beneath it.
    const auto& objects = screens.objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!(*it)->activeInHierarchy()) continue;
        if (const Canvas* canvas = (*it)->GetComponent<Canvas>())
            if (WidgetHit hit = hitTest(*canvas, point); hit.button) return hit.button;
    }
    return nullptr;
}

// The pointer the screens follow: the mouse's left button or a finger, in drawing pixels.
struct PointerEvent {
    enum Kind { None, Down, Move, Up } kind = None;
    glm::vec2 at{0.0f};
};

PointerEvent pointerOf(const SDL_Event& e, const PointerSpace& space) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also makes mouse events out of touches; dropping those keeps one tap from pressing a
        // button twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return {};
        return {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                space.fromMouse(e.button.x, e.button.y)};
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return {};
        return {PointerEvent::Move, space.fromMouse(e.motion.x, e.motion.y)};
    case SDL_FINGERDOWN:
        // SDL gives fingers as fractions of the window and the mouse in window points, hence two
        // conversions.
        return {PointerEvent::Down, space.fromFinger(e.tfinger.x, e.tfinger.y)};
    case SDL_FINGERMOTION:
        return {PointerEvent::Move, space.fromFinger(e.tfinger.x, e.tfinger.y)};
    case SDL_FINGERUP:
        return {PointerEvent::Up, space.fromFinger(e.tfinger.x, e.tfinger.y)};
    default:
        return {};
    }
}

// A key or button a remap waiting for one takes, by its binding name.
std::optional<RawInput::Pressed> bindablePress(const SDL_Event& e) {
    // Esc, F1, F11 and Alt+Enter cannot be bound, because frame() takes hotkeys first. A key SDL
    // has no name for is passed over.
    if (e.type == SDL_KEYDOWN && !e.key.repeat)
        if (const char* name = SDL_GetScancodeName(e.key.keysym.scancode); name && *name)
            return RawInput::Pressed{BindingDevice::Keyboard, name};
    // Start pauses and the right shoulder throws: neither is the player's to move.
    if (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button != SDL_CONTROLLER_BUTTON_START &&
        e.cbutton.button != SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
        if (const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
            return RawInput::Pressed{BindingDevice::Gamepad, name};
    return std::nullopt;
}

// Arrows and Enter, a pad's d-pad and A, as moves through a menu.
std::optional<MenuMove> menuMoveOf(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_UP:
            return MenuMove::Up;
        case SDL_SCANCODE_DOWN:
            return MenuMove::Down;
        case SDL_SCANCODE_LEFT:
            return MenuMove::Left;
        case SDL_SCANCODE_RIGHT:
            return MenuMove::Right;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return MenuMove::Confirm;
        default:
            return std::nullopt;
        }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return MenuMove::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return MenuMove::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return MenuMove::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return MenuMove::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return MenuMove::Confirm;
        default:
            return std::nullopt;
        }
    return std::nullopt;
}

// The release of what menuMoveOf() reports as Confirm. Keep the two lists in step, or a confirm
// could go without its release.
bool confirmLetGo(const SDL_Event& e) {
    return (e.type == SDL_KEYUP && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                    e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) ||
           (e.type == SDL_CONTROLLERBUTTONUP && e.cbutton.button == SDL_CONTROLLER_BUTTON_A);
}

bool hidesWindow(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

} // namespace

// What the loop keeps between passes. The painter's textures belong to the window's renderer, so
// the loop must be destroyed before the window.
struct GameLoop::State {
    State(SDL_Renderer& renderer, const AssetPaths& assets, Scene* screens) : painter(renderer, assets) {
        // Zeroed first, so a failed query reads as no vsync.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(&renderer, &info);
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // The member initialisers have already run: shell keeps pointing at ownShell unless the
        // screens bring a GameShell.
        if (screens && screens->system<GameShell>()) shell = screens->system<GameShell>();
        if (screens) raw = screens->system<RawInput>();
    }

    FramePainter painter;
    DeviceInput devices;
    FallbackCamera fallback;
    OverlayState overlay;
    bool vsync = false;
    GameShell ownShell; // without screens the pause is a plain toggle
    // Can point into this same object, so a State must not be copied or moved; the loop holds it
    // on the heap.
    GameShell* shell = &ownShell;
    RawInput* raw = nullptr;
    double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 fpsSince = last;
    std::uint64_t fpsFrames = 0;
    // Empty until the first pass, which is how frame() knows to do its start-up work.
    std::optional<std::uint64_t> reloads; // the scene's count when this loop last looked
    WorldView view;
    bool wasPaused = false;
    bool drawn = false; // a frame has been presented
};

GameLoop::GameLoop(GameWindow& window, const AssetPaths& assets, Scene* screens, LoopHooks* hooks)
    : window_(window), screens_(screens), hooks_(hooks),
      state_(std::make_unique<State>(window.renderer(), assets, screens)) {
}

// Defined here because unique_ptr needs the complete State to delete it.
GameLoop::~GameLoop() = default;

bool GameLoop::paused() const {
    return state_->shell->paused();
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
    GameShell& shell = *s.shell;
    RawInput* raw = s.raw;
    auto applySettings = [&] {
        s.devices.setBindings(scene, shell.settings().keys);
        if (shell.settings().fullscreen != window_.fullscreen())
            window_.setFullscreen(shell.settings().fullscreen);
        if (hooks_) hooks_->applySettings(scene, shell.settings());
    };
    // First pass only. Taking wasPaused from the shell keeps a game that starts paused from
    // counting as newly paused.
    if (!s.reloads) {
        s.reloads = scene.reloadCount();
        s.wasPaused = shell.paused();
        applySettings();
    }

    bool running = true;
    const glm::vec2 pixels = window_.pixelSize();
    // Events are hit-tested against this layout, so it comes before them; the canvases are fitted
    // again before drawing, as the frames in between may change them.
    fitToScreen(scene, pixels);
    if (screens_) fitToScreen(*screens_, pixels);
    // In a window 800 points wide with 1600 pixels, a click at x = 100 belongs to pixel 200.
    const PointerSpace space{window_.pointSize(), pixels};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The pass is still finished, drawing included; only its result tells the caller to stop.
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) shell.pause();
        // SDL hides and shows the window as it makes its renderer; nothing is on screen to pause
        // before the first frame.
        if (hidesWindow(e) && s.drawn) shell.pause();
        switch (hotkeyOf(e)) {
        case Hotkey::Pause:
            shell.back();
            continue;
        case Hotkey::Debug:
            s.overlay.debug = !s.overlay.debug;
            continue;
        case Hotkey::Fullscreen:
            window_.toggleFullscreen();
            // The switch can fail, so the setting is read back from the window; otherwise
            // applySettings() would try the switch again.
            shell.editSettings().fullscreen = window_.fullscreen();
            continue;
        case Hotkey::None:
            break;
        }
        // Comes before the menu moves, so an Enter being bound does not also confirm a menu entry.
        if (shell.listening() && raw)
            if (auto press = bindablePress(e)) {
                raw->pressed(press->device, std::move(press->name));
                continue;
            }
        if (screens_) {
            const PointerEvent p = pointerOf(e, space);
            if (raw && p.kind == PointerEvent::Down) raw->pointerDown(p.at);
            if (raw && p.kind == PointerEvent::Move) raw->pointerMove(p.at);
            if (raw && p.kind == PointerEvent::Up) raw->pointerUp(p.at);
            if (p.kind == PointerEvent::Down) {
                s.devices.showTouchControls(*screens_); // a touch shows the screens' touch buttons too
                // Only the press that hits a button is used up; moves and releases carry on below.
                if (Button* button = screenButtonAt(*screens_, p.at)) {
                    button->Press();
                    continue;
                }
            }
        } else if (shell.paused() && e.type == SDL_FINGERDOWN) {
            shell.resume(); // a phone has no Esc, and no menu here to resume from
            continue;
        }
        // Reported before the pause test, so the release arrives even if the game has resumed
        // since the press.
        if (raw && confirmLetGo(e)) raw->confirmReleased();
        if (shell.paused() && raw)
            if (const auto move = menuMoveOf(e)) raw->move(*move);
        // Asked anew for each event: once one of them pauses the game, the later ones in the queue
        // are held back.
        if (shell.paused() && !passesPause(e)) continue;
        if (s.devices.handle(e, scene, space) == DeviceRequest::TogglePause) shell.back();
    }

    shell.setPromptDevice(s.devices.promptDevice());
    const Uint64 now = SDL_GetPerformanceCounter();
    const auto realDelta = static_cast<float>(static_cast<double>(now - s.last) / s.ticksPerSecond);
    // Updated on paused passes too, so the first frame after a pause gets one pass's time, not the
    // whole pause.
    s.last = now;
    if (screens_) screens_->frame(realDelta);
    if (shell.takeRestart()) {
        // A paused scene runs no frame, and the load needs one to be carried out, so resuming is
        // part of the restart.
        shell.resume();
        scene.loadScene0(); // carried out at the end of the next frame
    }
    // Key releases do not get past the pause test, so whatever is held must be let go as the pause
    // begins or it would still count as held on resuming.
    if (shell.paused() && !s.wasPaused) s.devices.releaseAll(scene);
    s.wasPaused = shell.paused();
    if (!shell.paused()) {
        // The view is still the last pass's, matching the picture the player was reacting to; the
        // new one is made after the scene has moved.
        s.devices.update(scene, s.view);
        scene.frame(realDelta); // the scene holds overlong frames to its maximum itself
        ++s.overlay.frames;
        if (hooks_) hooks_->afterFrame(scene);
    }
    // Compares counts rather than relying on takeRestart(), so a reload the scene started itself
    // is noticed too.
    if (scene.reloadCount() != *s.reloads) {
        s.reloads = scene.reloadCount();
        s.fallback.reset();
        if (hooks_) hooks_->applySettings(scene, shell.settings());
    }
    // Comes after the screens' frame, so a change made in a menu takes effect before this pass is
    // drawn.
    if (shell.takeSettingsChanged()) applySettings();
    fitToScreen(scene, pixels);
    // Zero while paused, as the scene has taken no step for the camera to follow.
    s.fallback.follow(scene, pixels, shell.paused() ? 0.0f : scene.deltaTime());
    s.view = viewOf(scene, s.fallback, pixels);
    s.devices.showTouchControls(scene);
    // Must follow showTouchControls(), whose choice it overrides while the layout is being edited.
    if (shell.editingTouchLayout())
        for (GameObject* o : scene.objects())
            if (Canvas* canvas = o->GetComponent<Canvas>()) canvas->touchControlsShown = true;

    s.overlay.paused = shell.paused();
    // True whenever there are screens, whether or not a menu is open.
    s.overlay.menuShown = screens_ != nullptr;
    // A hit-stop holds the last picture on screen while the scene above runs on; a paused game
    // is always drawn, so its menus answer at once.
    FrameHold* hold = scene.system<FrameHold>();
    // While paused, showFrame() is not called, so the hold is not given that time. Skipping the
    // block leaves out the present as well.
    if (!hold || s.overlay.paused || hold->showFrame(realDelta)) {
        SDL_SetRenderDrawColor(&renderer, 0, 0, 0, 255);
        SDL_RenderClear(&renderer);
        s.painter.draw(scene, s.view, s.overlay);
        if (screens_) {
            fitToScreen(*screens_, pixels);
            s.devices.showTouchControls(*screens_);
            s.painter.drawWidgets(*screens_);
        }
        SDL_RenderPresent(&renderer);
        s.drawn = true;
    }

    ++s.fpsFrames;
    // Averages over at least half a second: 31 passes in 0.52 s show as 59.6. Paused and held
    // passes count too.
    if (const double span = static_cast<double>(now - s.fpsSince) / s.ticksPerSecond; span >= 0.5) {
        s.overlay.fps = static_cast<double>(s.fpsFrames) / span;
        s.fpsFrames = 0;
        s.fpsSince = now;
    }
    if (shell.settings().batteryCap) {
        // Hold the pass to its share of a second; what the drawing took counts toward it.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / s.ticksPerSecond;
        // Were the cap 30, a pass that spent 12 ms would have 21.3 ms left and sleep 21. The test
        // below matters because a negative rest cannot be converted to Uint32.
        const double rest = 1.0 / Settings::kBatteryFps - spent;
        if (rest > 0.0) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    return running;
}

} // namespace hex::sdl
