// Device events reach the game's Input and widgets as the mapping says: keys and their aliases
// as the player bound them, fingers on sticks and buttons, the mouse as aim and pointer, gamepads
// with their dead zone and their bound buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/DeviceInput.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/WorldView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchStick.h"
#include "tests/player/WitchRig.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

// Hands hand-made SDL events to sdl::DeviceInput and reads the outcome from the game's Input, the
// touch widgets and a click counter. The builder functions fill in the fields of each event in
// SDL's own units, and the Devices fixture holds the scene, the view and the DeviceInput that
// send() passes them to. handle() takes events as they come, while update() supplies the view and
// the character's place that mouse aiming needs. TouchOverlay and SdlQueue extend the fixture with
// hideable controls and SDL's real queue, and the WitchRig tests follow the input on into the
// game. Screen y runs down, stick y runs up.
constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// Fields left out stay zero. The repeat flag marks the key-downs that SDL sends while a key is
// held.
SDL_Event keyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, glm::vec2 pixels) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    // SDL reports fingers as fractions of the window, not pixels: x 150 of 1280 becomes about
    // 0.117.
    e.tfinger.x = pixels.x / kScreen.x;
    e.tfinger.y = pixels.y / kScreen.y;
    return e;
}

// The default id 0 stands for a real mouse; passing SDL_TOUCH_MOUSEID makes the event one that SDL
// derived from a touch.
SDL_Event mouseButton(bool down, Uint8 button, glm::vec2 at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

SDL_Event mouseMotion(glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
    return e;
}

SDL_Event padAxis(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    // Maps -1..1 to SDL's 16-bit axis range. Rounding costs a little, 0.625 becoming 20479 of
    // 32767, which is why results are compared through near().
    e.caxis.value = static_cast<Sint16>(std::lround(value * 32767.0f));
    return e;
}

// Shares the default pad id 7 with padAxis, so buttons and axes belong to one pad, the one the
// unplugging test removes.
SDL_Event padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// Compares each component on its own, so a difference in either one fails.
bool near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps;
}

// A canvas with a left stick in the bottom-left corner and a jump button in the bottom-right
// (pressing it ticks a Probe), and a character in the middle of a world view of 10 x 5.625 units.
class Devices : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& ui = t.scene.createObject("UI");
        ui.AddComponent<Canvas>();
        GameObject& stickObject = t.scene.createObject("LeftStick", &ui.transform());
        stick = stickObject.AddComponent<TouchStick>();
        // Anchor and pivot together pin the widget's own corner to the canvas corner. With a size
        // of 200 its centre lies 100 in from both edges, which is (100, 620) on screen.
        stick->anchor = stick->pivot = {0.0f, 0.0f};
        stick->size = {200.0f, 200.0f};
        stick->radius = 100.0f;
        stick->deadZone = 0.1f;
        GameObject& buttonObject = t.scene.createObject("Jump", &ui.transform());
        button = buttonObject.AddComponent<Button>();
        // The button fills the last 100 pixels to the right and bottom, x 1180 to 1280 and y 620
        // to 720, so the tests press its centre at (1230, 670).
        button->anchor = button->pivot = {1.0f, 0.0f};
        button->size = {100.0f, 100.0f};
        t.scene.awaken(ui);
        clicks = &t.probe("Clicks");
        // The click names its target by object and method; each Tick raises the probe's count,
        // which the tests read as the number of clicks.
        button->onClick = {ObjectRef(&clicks->gameObject()), "Tick"};
        player = &t.scene.createObject("Player");
        player->transform().setPosition({2.0f, 1.0f, 0.0f});
        t.scene.awaken(*player);
        // The view shows 128 pixels per world unit, which turns pixel offsets from the character
        // into distances.
        view = {{0.0f, 0.0f}, {kScreen.x / 128.0f, kScreen.y / 128.0f}, kScreen};
        // Gives the devices a view and a character before the first event, since a mouse press
        // aims from them at once.
        devices.update(t.scene, view);
    }

    // Drops the request that handle() returns; the pause test calls handle() directly to see it.
    void send(const SDL_Event& e) { devices.handle(e, t.scene, space); }
    glm::vec2 value(Stick s) const { return t.input->stick(s); }

    TestScene t;
    TouchStick* stick = nullptr;
    Button* button = nullptr;
    Probe* clicks = nullptr;
    GameObject* player = nullptr;
    sdl::WorldView view;
    sdl::DeviceInput devices;
    // Window points and drawing pixels are equal here, so mouse positions pass unscaled until a
    // test changes this.
    sdl::PointerSpace space{kScreen, kScreen};
};

struct KeyCase {
    const char* name;
    SDL_Scancode code;
    Key key;
};

class KeyboardMapping : public Devices, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardMapping, KeyGoesDownAndUpWithItsEdges) {
    const KeyCase& c = GetParam();
    send(keyEvent(c.code, true));
    // Down and up edges are read for a frame, so beginFrame has to run after each event and before
    // the checks. The plain held state is also visible without it, as other tests rely on.
    t.input->beginFrame(t.scene);
    EXPECT_TRUE(t.input->getKey(c.key));
    EXPECT_TRUE(t.input->getKeyDown(c.key));
    send(keyEvent(c.code, false));
    t.input->beginFrame(t.scene);
    EXPECT_FALSE(t.input->getKey(c.key));
    EXPECT_TRUE(t.input->getKeyUp(c.key));
}

// The arrows are second keys for the same actions: Left for A, Right for D, Up for Space and Down
// for W.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardMapping,
    ::testing::Values(KeyCase{"A", SDL_SCANCODE_A, Key::A}, KeyCase{"Left", SDL_SCANCODE_LEFT, Key::A},
                      KeyCase{"D", SDL_SCANCODE_D, Key::D}, KeyCase{"Right", SDL_SCANCODE_RIGHT, Key::D},
                      KeyCase{"Space", SDL_SCANCODE_SPACE, Key::Space},
                      KeyCase{"Up", SDL_SCANCODE_UP, Key::Space}, KeyCase{"W", SDL_SCANCODE_W, Key::W},
                      KeyCase{"Down", SDL_SCANCODE_DOWN, Key::W}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Devices, KeyHeldThroughTwoAliasesStaysDownUntilBothAreUp) {
    send(keyEvent(SDL_SCANCODE_A, true));
    send(keyEvent(SDL_SCANCODE_LEFT, true));
    // A's release leaves Left still holding the key. Were each key-up to clear it directly, the
    // character would stop with an arrow still pressed.
    send(keyEvent(SDL_SCANCODE_A, false));
    EXPECT_TRUE(t.input->getKey(Key::A));
    send(keyEvent(SDL_SCANCODE_LEFT, false));
    EXPECT_FALSE(t.input->getKey(Key::A));
}

TEST_F(Devices, AutoRepeatAndUnmappedKeysChangeNothing) {
    // The repeat arrives without a first press, so taking it as a press would leave Space held.
    send(keyEvent(SDL_SCANCODE_SPACE, true, true));
    send(keyEvent(SDL_SCANCODE_Q, true));
    for (Key k : {Key::A, Key::D, Key::W, Key::Space})
        EXPECT_FALSE(t.input->getKey(k));
}

TEST_F(Devices, FingersDriveTheStickAndPressTheButtonAtTheSameTime) {
    // The stick's centre is (100, 620) on screen; 50 pixels right is half its radius.
    send(fingerEvent(SDL_FINGERDOWN, 1, {150.0f, 620.0f}));
    EXPECT_TRUE(stick->touched());
    // The touch stick's own dead zone of 0.1 is cut off and the rest stretched to 0..1: a push of
    // 0.5 gives 0.4 / 0.9, about 0.44.
    EXPECT_TRUE(near(value(Stick::Left), {(0.5f - 0.1f) / 0.9f, 0.0f}));
    send(fingerEvent(SDL_FINGERDOWN, 2, {1230.0f, 670.0f}));
    // Counted before the finger lifts, so the button fires on the press.
    EXPECT_EQ(clicks->count, 1);
    // 200 pixels from the centre is twice the radius, and the value is held to length 1.
    send(fingerEvent(SDL_FINGERMOTION, 1, {100.0f, 420.0f})); // far above: the rim, straight up
    EXPECT_TRUE(near(value(Stick::Left), {0.0f, 1.0f}));
    send(fingerEvent(SDL_FINGERUP, 2, {1230.0f, 670.0f}));
    EXPECT_TRUE(stick->touched()) << "lifting the other finger leaves the stick alone";
    send(fingerEvent(SDL_FINGERUP, 1, {100.0f, 420.0f}));
    EXPECT_FALSE(stick->touched());
    EXPECT_EQ(value(Stick::Left), glm::vec2(0.0f));
}

TEST_F(Devices, FingerOnEmptyScreenTouchesNothing) {
    send(fingerEvent(SDL_FINGERDOWN, 1, {640.0f, 300.0f}));
    // A finger belongs to whatever it came down on, so sliding over the stick's centre later does
    // not grab it.
    send(fingerEvent(SDL_FINGERMOTION, 1, {100.0f, 620.0f}));
    EXPECT_FALSE(stick->touched());
    EXPECT_EQ(value(Stick::Left), glm::vec2(0.0f));
    EXPECT_EQ(clicks->count, 0);
}

TEST_F(Devices, HeldMouseButtonsAimFromTheCharacterTowardTheCursor) {
    const glm::vec2 me = view.toScreen({2.0f, 1.0f});
    struct Case {
        Uint8 button;
        Stick stick;
    };
    // Each button drives its own stick: left aims the gun through Right, right aims through Skill.
    for (const Case c : {Case{SDL_BUTTON_LEFT, Stick::Right}, Case{SDL_BUTTON_RIGHT, Stick::Skill}}) {
        SCOPED_TRACE(c.button == SDL_BUTTON_LEFT ? "left button" : "right button");
        send(mouseButton(true, c.button, me + glm::vec2(300.0f, 0.0f)));
        // The 300 pixels do not count, just the direction: aim has length 1.
        EXPECT_TRUE(near(value(c.stick), {1.0f, 0.0f}));
        send(mouseMotion(me + glm::vec2(0.0f, -200.0f))); // above on screen: up in the world
        devices.update(t.scene, view);
        EXPECT_TRUE(near(value(c.stick), {0.0f, 1.0f}));
        // The cursor is 200 pixels, or 1.5625 units, above the old place, at world y 2.5625. With
        // the character at y 5 it lies below, and update() alone must turn the aim, as no mouse
        // event comes.
        player->transform().setPosition({2.0f, 5.0f, 0.0f}); // the character rises past the cursor
        devices.update(t.scene, view);
        EXPECT_TRUE(near(value(c.stick), {0.0f, -1.0f}));
        // Put back so that the second button starts from the same position, which `me` was
        // computed for.
        player->transform().setPosition({2.0f, 1.0f, 0.0f});
        send(mouseButton(false, c.button, me));
        EXPECT_EQ(value(c.stick), glm::vec2(0.0f));
    }
}

TEST_F(Devices, MouseClicksButtonsAndDragsSticksInsteadOfAiming) {
    send(mouseButton(true, SDL_BUTTON_LEFT, {1230.0f, 670.0f}));
    send(mouseButton(false, SDL_BUTTON_LEFT, {1230.0f, 670.0f}));
    EXPECT_EQ(clicks->count, 1);
    send(mouseButton(true, SDL_BUTTON_LEFT, {100.0f, 620.0f}));
    // Dragged 100 pixels down from the centre, the full radius, so the stick reads straight down.
    // Right stays at zero because the widget has claimed the press.
    send(mouseMotion({100.0f, 720.0f}));
    EXPECT_TRUE(near(value(Stick::Left), {0.0f, -1.0f}));
    EXPECT_EQ(value(Stick::Right), glm::vec2(0.0f));
    send(mouseButton(false, SDL_BUTTON_LEFT, {100.0f, 720.0f}));
    EXPECT_FALSE(stick->touched());
}

TEST_F(Devices, MouseCopiesOfTouchesAreIgnored) {
    // SDL can send a mouse event for a touch besides the finger event itself; acting on both would
    // click twice.
    send(mouseButton(true, SDL_BUTTON_LEFT, {1230.0f, 670.0f}, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(clicks->count, 0);
}

TEST_F(Devices, HighDpiMousePointsScaleToDrawingPixels) {
    space = {kScreen * 0.5f, kScreen}; // a window of 640 x 360 points drawn in 1280 x 720 pixels
    // Scaled by 1280 / 640 = 2 this is (1230, 670), the button's centre. Unscaled it would fall
    // near the middle of the screen and hit nothing.
    send(mouseButton(true, SDL_BUTTON_LEFT, {615.0f, 335.0f}));
    EXPECT_EQ(clicks->count, 1);
}

TEST_F(Devices, GamepadSticksPassTheDeadZoneAndRescale) {
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.2f)); // inside the dead zone of 0.25
    EXPECT_EQ(value(Stick::Left), glm::vec2(0.0f));
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
    EXPECT_TRUE(near(value(Stick::Left), {1.0f, 0.0f}));
    // What lies beyond the dead zone is stretched over the full range: (0.625 - 0.25) / 0.75 =
    // 0.5.
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.625f));
    EXPECT_TRUE(near(value(Stick::Left), {0.5f, 0.0f}));
    send(padAxis(SDL_CONTROLLER_AXIS_RIGHTY, -1.0f)); // the pad's y runs down
    EXPECT_TRUE(near(value(Stick::Right), {0.0f, 1.0f}));
}

TEST_F(Devices, PadAtRestLeavesTheTouchStickInCharge) {
    send(fingerEvent(SDL_FINGERDOWN, 1, {200.0f, 620.0f}));
    const glm::vec2 touched = value(Stick::Left);
    // Both axes together have a length of about 0.14, inside the dead zone of 0.25. Such a pad
    // must not write its zero over the finger's value.
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f));
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f));
    EXPECT_EQ(value(Stick::Left), touched);
}

struct PadButtonCase {
    const char* name;
    SDL_GameControllerButton button;
    Key key;
};

class PadButtons : public Devices, public ::testing::WithParamInterface<PadButtonCase> {};

// A press and its release take effect at once, with no frame between; X and Y share W.
TEST_P(PadButtons, ButtonHoldsItsKey) {
    send(padButton(GetParam().button, true));
    EXPECT_TRUE(t.input->getKey(GetParam().key));
    send(padButton(GetParam().button, false));
    EXPECT_FALSE(t.input->getKey(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PadButtons,
                         ::testing::Values(PadButtonCase{"A", SDL_CONTROLLER_BUTTON_A, Key::Space},
                                           PadButtonCase{"X", SDL_CONTROLLER_BUTTON_X, Key::W},
                                           PadButtonCase{"Y", SDL_CONTROLLER_BUTTON_Y, Key::W},
                                           PadButtonCase{"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::A},
                                           PadButtonCase{"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                         Key::D}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Devices, ShoulderThrowsTheSkillTowardTheRightStickOrTheLastAim) {
    send(padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    EXPECT_TRUE(near(value(Stick::Skill), {1.0f, 0.0f})) << "nothing aimed yet: straight ahead";
    // The throw takes the stick's direction at full length: -0.8 gives -1, not the rescaled -0.73
    // that plain aiming would have.
    send(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, -0.8f));
    EXPECT_TRUE(near(value(Stick::Skill), {-1.0f, 0.0f}));
    // Back at rest the stick has no direction of its own, so the remembered one is used as long as
    // the shoulder is held.
    send(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f));
    EXPECT_TRUE(near(value(Stick::Skill), {-1.0f, 0.0f})) << "the stick let go: the last aim holds";
    send(padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false));
    EXPECT_EQ(value(Stick::Skill), glm::vec2(0.0f));
}

// The request comes with the press alone; a second one on release would undo the pause.
TEST_F(Devices, StartAsksForPause) {
    EXPECT_EQ(devices.handle(padButton(SDL_CONTROLLER_BUTTON_START, true), t.scene, space),
              sdl::DeviceRequest::TogglePause);
    EXPECT_EQ(devices.handle(padButton(SDL_CONTROLLER_BUTTON_START, false), t.scene, space),
              sdl::DeviceRequest::None);
}

TEST_F(Devices, UnpluggedPadLetsGoOfWhatItHeld) {
    send(padButton(SDL_CONTROLLER_BUTTON_A, true));
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Has to match the id in padButton and padAxis. No release events follow, so the removal
    // itself must clear the key and the stick.
    removed.cdevice.which = 7;
    send(removed);
    EXPECT_FALSE(t.input->getKey(Key::Space));
    EXPECT_EQ(value(Stick::Left), glm::vec2(0.0f));
    EXPECT_EQ(devices.controllerCount(), 0u);
}

TEST_F(Devices, ReleaseAllLetsGoOfEveryDevice) {
    send(keyEvent(SDL_SCANCODE_D, true));
    send(fingerEvent(SDL_FINGERDOWN, 1, {150.0f, 620.0f}));
    send(mouseButton(true, SDL_BUTTON_RIGHT, {900.0f, 100.0f}));
    send(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
    // None of the devices sends a release, so every zero below is this call's doing.
    devices.releaseAll(t.scene);
    EXPECT_FALSE(t.input->getKey(Key::D));
    EXPECT_FALSE(stick->touched());
    for (Stick s : {Stick::Left, Stick::Right, Stick::Skill})
        EXPECT_EQ(value(s), glm::vec2(0.0f));
}

TEST_F(Devices, FingerOnAStickThatWasDestroyedIsForgotten) {
    send(fingerEvent(SDL_FINGERDOWN, 1, {150.0f, 620.0f}));
    t.scene.destroy(stick->gameObject());
    // Runs a frame after the destruction, so that the finger events that follow find the stick
    // gone while finger 1 is still down.
    t.scene.frame(0.02f);
    send(fingerEvent(SDL_FINGERMOTION, 1, {100.0f, 420.0f}));
    send(fingerEvent(SDL_FINGERUP, 1, {100.0f, 420.0f}));
    // There is no value left to check; the test passes if the two calls above return normally.
    SUCCEED() << "no touch of a destroyed stick";
}

// The same controls marked as touch controls: they show only while fingers are in use.
class TouchOverlay : public Devices {
protected:
    void SetUp() override {
        // Must come first, as it creates the stick and button marked below.
        Devices::SetUp();
        stick->touchControl = button->touchControl = true;
        canvas = t.scene.find("UI")->GetComponent<Canvas>();
    }
    bool shown() {
        // The canvas flag changes when it is told, so it is brought up to date before being read.
        devices.showTouchControls(t.scene);
        return canvas->touchControlsShown;
    }
    Canvas* canvas = nullptr;
};

TEST_F(TouchOverlay, HiddenUntilAFingerComesDownWhichThenReachesTheStick) {
    EXPECT_FALSE(shown()) << "a desktop player never sees them";
    // The controls are hidden at this moment. The same event has to bring them back and be handed
    // to the stick, or the player's first touch would be lost.
    send(fingerEvent(SDL_FINGERDOWN, 1, {150.0f, 620.0f}));
    EXPECT_TRUE(shown());
    EXPECT_TRUE(stick->touched()) << "the first touch already lands on the control under it";
}

TEST_F(TouchOverlay, HiddenStickLetsAClickAimInstead) {
    // Nothing has called showTouchControls yet, so handling the click must itself treat the
    // controls as hidden. The press then falls through to aiming.
    send(mouseButton(true, SDL_BUTTON_LEFT, {150.0f, 620.0f})); // inside the stick's circle
    EXPECT_FALSE(stick->touched());
    EXPECT_NE(value(Stick::Right), glm::vec2(0.0f));
    EXPECT_EQ(value(Stick::Left), glm::vec2(0.0f));
    send(mouseButton(false, SDL_BUTTON_LEFT, {150.0f, 620.0f}));
    send(mouseButton(true, SDL_BUTTON_LEFT, {1230.0f, 670.0f})); // on the hidden jump button
    EXPECT_EQ(clicks->count, 0);
}

struct HidingCase {
    const char* name;
    // A list, so that one case can send several events that should together leave the controls
    // showing.
    std::vector<SDL_Event> events;
    bool hides;
};

class OverlayHiding : public TouchOverlay, public ::testing::WithParamInterface<HidingCase> {};

TEST_P(OverlayHiding, OtherDevicesHideTheControlsAndLetGoOfTheFingers) {
    send(fingerEvent(SDL_FINGERDOWN, 1, {150.0f, 620.0f}));
    ASSERT_TRUE(stick->touched());
    for (const SDL_Event& e : GetParam().events)
        send(e);
    EXPECT_EQ(shown(), !GetParam().hides);
    // The finger never lifts in these cases. If a hidden stick kept it, the character would go on
    // walking with no control on screen to stop it.
    EXPECT_EQ(stick->touched(), !GetParam().hides) << "a hidden stick holds no finger";
    if (GetParam().hides) {
        EXPECT_EQ(value(Stick::Left), glm::vec2(0.0f));
    }
}

SDL_Event mouseCopyOfTouch() {
    SDL_Event e = mouseMotion({150.0f, 620.0f});
    // Marked as SDL's copy of a touch. Taken for a real mouse it would hide the controls under the
    // very finger that is using them.
    e.motion.which = SDL_TOUCH_MOUSEID;
    return e;
}

// A press hides them even if its key drives nothing, as Q shows. A pad axis must leave the dead
// zone of 0.25: 0.5 hides, 0.1 does not. Releases and repeats do not count as using the keyboard.
INSTANTIATE_TEST_SUITE_P(
    Devices, OverlayHiding,
    ::testing::Values(HidingCase{"Key", {keyEvent(SDL_SCANCODE_Q, true)}, true},
                      HidingCase{"MouseClick", {mouseButton(true, SDL_BUTTON_LEFT, {900.0f, 100.0f})}, true},
                      HidingCase{"MouseMotion", {mouseMotion({900.0f, 100.0f})}, true},
                      HidingCase{"PadButton", {padButton(SDL_CONTROLLER_BUTTON_B, true)}, true},
                      HidingCase{"PadStickPushed", {padAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.5f)}, true},
                      HidingCase{"PadStickDrifting", {padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f)}, false},
                      HidingCase{"KeyReleasedOrRepeating",
                                 {keyEvent(SDL_SCANCODE_A, false), keyEvent(SDL_SCANCODE_A, true, true)},
                                 false},
                      HidingCase{"MouseCopyOfATouch", {mouseCopyOfTouch()}, false},
                      HidingCase{"AnotherFinger", {fingerEvent(SDL_FINGERDOWN, 2, {640.0f, 300.0f})}, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TouchOverlay, CanvasesAReloadBringsLearnTheStateBeforeDrawing) {
    send(fingerEvent(SDL_FINGERDOWN, 1, {150.0f, 620.0f}));
    // Switches the state to hidden before the new canvas exists, so the canvas cannot have heard
    // of the change and starts with its flag set.
    send(keyEvent(SDL_SCANCODE_D, true));
    GameObject& fresh = t.scene.createObject("FreshUI");
    Canvas* freshCanvas = fresh.AddComponent<Canvas>();
    t.scene.awaken(fresh);
    ASSERT_TRUE(freshCanvas->touchControlsShown) << "a canvas shows its controls until told";
    devices.showTouchControls(t.scene);
    EXPECT_FALSE(freshCanvas->touchControlsShown);
}

// The witch's gun throws when the skill stick is let go: the right mouse button and the touch
// skill stick both get there through the devices.
TEST(DeviceThrow, LettingGoOfTheRightMouseButtonOrTheSkillStickThrowsABomb) {
    enum class Device { Mouse, Finger };
    for (Device device : {Device::Mouse, Device::Finger}) {
        SCOPED_TRACE(device == Device::Mouse ? "right mouse button" : "touch skill stick");
        WitchRig rig;
        rig.floor = nullptr;
        rig.ctrlFields = {{"G", 0}};
        rig.extraObjects.push_back(json::parse(R"({"name": "Sticks", "components": [{"type": "Canvas"}],
            "children": [{"name": "SkillStick", "components": [{"type": "TouchStick", "stick": "skill",
                "anchor": [0, 0], "pivot": [0, 0], "size": [200, 200], "radius": 100, "deadZone": 0.1}]}]})"));
        rig.build();
        rig.frames(1);
        sdl::DeviceInput devices;
        const sdl::WorldView view{{0.0f, 0.0f}, {kScreen.x / 128.0f, kScreen.y / 128.0f}, kScreen};
        // Comes before any event, so the mouse press has a view and a character to aim from.
        devices.update(*rig.scene, view);
        const sdl::PointerSpace space{kScreen, kScreen};
        const glm::vec2 me = view.toScreen(glm::vec2(rig.player().transform().position()));

        if (device == Device::Mouse)
            devices.handle(mouseButton(true, SDL_BUTTON_RIGHT, me + glm::vec2(300.0f, -300.0f)), *rig.scene,
                           space);
        else {
            devices.handle(fingerEvent(SDL_FINGERDOWN, 1, {100.0f, 620.0f}), *rig.scene, space); // its centre
            // From the centre this is 80 right and 60 up, a length of 100 and so the full radius:
            // a steady aim up and to the right.
            devices.handle(fingerEvent(SDL_FINGERMOTION, 1, {180.0f, 560.0f}), *rig.scene, space);
        }
        // Runs the order of a window run, devices first and then the game's frame, for three
        // frames with the aim held.
        for (int i = 0; i < 3; ++i) {
            devices.update(*rig.scene, view);
            rig.frames(1);
        }
        // Proves that the aim arrived; without it, the zero bombs below could simply mean lost
        // input.
        EXPECT_NE(rig.input().stick(Stick::Skill), glm::vec2(0.0f));
        EXPECT_EQ(rig.activeCopies("/PoolBoom"), 0) << "held: aiming only";
        if (device == Device::Mouse)
            devices.handle(mouseButton(false, SDL_BUTTON_RIGHT, me + glm::vec2(300.0f, -300.0f)), *rig.scene,
                           space);
        else
            devices.handle(fingerEvent(SDL_FINGERUP, 1, {180.0f, 560.0f}), *rig.scene, space);
        // One frame after the release is enough for the throw, and exactly one copy must come out
        // of the pool.
        devices.update(*rig.scene, view);
        rig.frames(1);
        EXPECT_EQ(rig.activeCopies("/PoolBoom"), 1) << "let go: one bomb";
    }
}

struct RemapCase {
    const char* name;
    SDL_Scancode pressed;
    bool jumps;
};

class SpaceRemappedToK : public ::testing::TestWithParam<RemapCase> {};

TEST_P(SpaceRemappedToK, OnlyTheBoundKeyJumps) {
    WitchRig rig;
    rig.ctrlFields = {{"speedYXishu", 1}, {"G", 1}};
    rig.build();
    rig.frames(10);
    // A witch still in the air would make the case that expects no jump pass for the wrong reason.
    ASSERT_TRUE(rig.ctrl().onfloorNow);
    sdl::DeviceInput devices;
    KeyBindings keys = KeyBindings::defaults();
    // Replaces the main key of the action. The Up arrow is a fixed alias and keeps working, as the
    // last case checks.
    keys.bind(BindingDevice::Keyboard, Key::Space, "K");
    devices.setBindings(*rig.scene, keys);
    const sdl::PointerSpace space{kScreen, kScreen};
    devices.handle(keyEvent(GetParam().pressed, true), *rig.scene, space);
    rig.frames(1);
    // Compares two truths, so it catches both a jump that is missing and one that should not
    // happen.
    EXPECT_EQ(rig.ctrl().speedY > 0.0f, GetParam().jumps) << "speedY " << rig.ctrl().speedY;
}

INSTANTIATE_TEST_SUITE_P(Remapping, SpaceRemappedToK,
                         ::testing::Values(RemapCase{"K", SDL_SCANCODE_K, true},
                                           RemapCase{"Space", SDL_SCANCODE_SPACE, false},
                                           RemapCase{"UpStaysAnAlias", SDL_SCANCODE_UP, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Devices, ARemappedGamepadButtonDrivesItsKeyAndTheOldOneNothing) {
    KeyBindings keys = KeyBindings::defaults();
    // Moves the action from the pad's A to its B; the old button must then leave Space alone.
    keys.bind(BindingDevice::Gamepad, Key::Space, "b");
    devices.setBindings(t.scene, keys);
    send(padButton(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_FALSE(t.input->getKey(Key::Space));
    send(padButton(SDL_CONTROLLER_BUTTON_B, true));
    EXPECT_TRUE(t.input->getKey(Key::Space));
}

TEST_F(Devices, NewBindingsLetGoOfKeysHeldThroughTheOldOnes) {
    send(keyEvent(SDL_SCANCODE_SPACE, true));
    ASSERT_TRUE(t.input->getKey(Key::Space));
    KeyBindings keys = KeyBindings::defaults();
    keys.bind(BindingDevice::Keyboard, Key::Space, "K");
    // Space is still physically down here. Its release will be looked up in the new bindings,
    // where it means nothing, so the key has to be let go now.
    devices.setBindings(t.scene, keys);
    EXPECT_FALSE(t.input->getKey(Key::Space)) << "its release would never come through Space";
    send(keyEvent(SDL_SCANCODE_SPACE, false));
    EXPECT_FALSE(t.input->getKey(Key::Space));
}

TEST_F(Devices, PromptsNameTheDeviceLastPressed) {
    EXPECT_EQ(devices.promptDevice(), BindingDevice::Keyboard);
    // Stick drift must not switch the prompts to a pad that nobody is holding.
    send(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f)); // drift inside the dead zone
    EXPECT_EQ(devices.promptDevice(), BindingDevice::Keyboard);
    send(padButton(SDL_CONTROLLER_BUTTON_X, true));
    EXPECT_EQ(devices.promptDevice(), BindingDevice::Gamepad);
    // Q is bound to nothing, yet it shows which device is in the player's hands.
    send(keyEvent(SDL_SCANCODE_Q, true));
    EXPECT_EQ(devices.promptDevice(), BindingDevice::Keyboard);
}

TEST(DeadZone, RescalesFromTheEdgeToTheRim) {
    struct Case {
        glm::vec2 raw, expected;
    };
    // The zone is round and works on the length: exactly 0.25 still gives zero, and 0.4375 gives
    // 0.1875 / 0.75 = 0.25. The corner (1, 1) is 1.414 long and is cut to length 1, or 0.70711
    // each way. The sign of y is kept; turning it up is done elsewhere.
    const Case cases[] = {{{0.1f, 0.0f}, {0.0f, 0.0f}},         {{0.25f, 0.0f}, {0.0f, 0.0f}},
                          {{0.625f, 0.0f}, {0.5f, 0.0f}},       {{1.0f, 0.0f}, {1.0f, 0.0f}},
                          {{1.0f, 1.0f}, {0.70711f, 0.70711f}}, {{0.0f, -0.4375f}, {0.0f, -0.25f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.raw.x) + ", " + std::to_string(c.raw.y));
        EXPECT_TRUE(near(sdl::applyDeadZone(c.raw, 0.25f), c.expected));
    }
}

// Through SDL's own queue: what the window loop sees.
class SdlQueue : public Devices {
protected:
    void SetUp() override {
        // The drivers are chosen before SDL starts, so the test needs no display.
        useDummyDrivers();
        libraries.emplace(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        Devices::SetUp();
    }
    void pump() {
        SDL_Event e;
        // Empties the whole queue, including events SDL posted by itself, such as a controller
        // being added.
        while (SDL_PollEvent(&e))
            send(e);
    }
    std::optional<sdl::SdlLibraries> libraries;
};

TEST_F(SdlQueue, PushedKeyEventsReachInput) {
    SDL_Event down = keyEvent(SDL_SCANCODE_SPACE, true);
    // SDL returns 1 when the event was queued and 0 when a filter dropped it, so the test asks for
    // exactly 1.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    pump();
    EXPECT_TRUE(t.input->getKey(Key::Space));
}

TEST_F(SdlQueue, HotPluggedControllerIsOpenedAndItsButtonsArrive) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    EXPECT_EQ(devices.controllerCount(), 1u);
    // Attaching gives a device index, while events and open joysticks go by instance id, so it is
    // translated first. SDL finds a joystick by that id once it is open, so a non-null result
    // shows that the pump above opened it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // The virtual button's new state becomes an event when SDL updates its joysticks; pumping
    // follows to deliver it.
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(t.input->getKey(Key::Space));
    // Pulled out with A still pressed and no release set, so Space must be let go on the removal.
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(devices.controllerCount(), 0u);
    EXPECT_FALSE(t.input->getKey(Key::Space));
}

} // namespace
} // namespace hex::test
