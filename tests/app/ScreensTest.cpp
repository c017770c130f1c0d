// The screens around the game, as the bundled scene/screens.json builds them: the pause menu
// shows what the shell says; the restart acts only after a whole hold on it; settings rows move
// their setting in steps and hold it to its range; a remap row binds the next key of its device;
// arrows and Enter walk and press the buttons; the layout editor moves, scales and fades
// controls within their ranges; the banner shows the
// last run for its seconds; hints name the bound keys; a screen that names an unknown setting is
// refused at load with its place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/KeyPrompts.h"
#include "app/RunAnnouncer.h"
#include "app/ScreensSetup.h"
#include "app/menu/HoldToConfirm.h"
#include "app/menu/MenuFocus.h"
#include "app/menu/PauseMenu.h"
#include "app/menu/TouchLayoutEditor.h"
#include "platform/input/RawInput.h"
#include "platform/serial/SceneError.h"
#include "platform/ui/Button.h"
#include "platform/ui/GameShell.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Plays the menu scene by hand: a test puts input into RawInput, asks GameShell for something or
// calls a component directly, runs frames, then reads the outcome from the shell, a label's text
// or whether an object is active. Input and shell requests get a frame before their effect on the
// panels is checked, so the usual order is act, frame, check. RestartHold, MenuKeys and
// LayoutEditor add their own starting state to the Screens fixture, while the prompt and load
// tests at the end do without it. A frame of 1/64 s is exact in binary, so summed frame times
// carry no rounding error.
constexpr float kFrame = 1.0f / 64.0f;

class Screens : public ::testing::Test {
protected:
    // Each test gets a newly loaded scene with default settings, so a volume or key changed in one
    // test cannot reach the next.
    void SetUp() override { screens = startScreens(bundledScreens(), Settings{}); }

    GameShell& shell() { return *screens->system<GameShell>(); }
    RawInput& raw() { return *screens->system<RawInput>(); }
    // Throws with the path instead of returning null, so a renamed object in the scene file fails
    // the test with its name rather than crashing it.
    GameObject& object(const std::string& path) {
        GameObject* o = screens->findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // Taken from the widget's laid-out rectangle, so pointer tests keep hitting a button after it
    // is moved in the scene file.
    glm::vec2 middleOf(const std::string& path) {
        return object(path).GetComponent<Widget>()->screenRect().center();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            screens->frame(kFrame);
    }
    // Rounds up to whole frames, so at least the asked time passes: 3.5 s is 224 frames. The
    // argument's type picks the overload: frames(1) is one frame, frames(1.0f) is 64, and a double
    // such as 1.0 would not compile because both overloads fit equally well.
    void frames(float seconds) { frames(static_cast<int>(std::ceil(seconds / kFrame))); }

    std::unique_ptr<Scene> screens;
};

TEST_F(Screens, ThePanelsFollowTheShell) {
    frames(1);
    EXPECT_TRUE(shown("/Screens/PauseButton"));
    EXPECT_FALSE(shown("/Screens/PausePanel"));

    shell().pause(); // Esc, Start or a lost focus, through the window loop
    frames(1);
    EXPECT_TRUE(shown("/Screens/PausePanel"));
    EXPECT_FALSE(shown("/Screens/PauseButton"));

    // The menu's own methods switch panels at once, so the checks follow without a frame; pause()
    // and back() on the shell are given one first.
    object("/Screens").GetComponent<PauseMenu>()->OpenSettings();
    EXPECT_FALSE(shown("/Screens/PausePanel"));
    EXPECT_TRUE(shown("/Screens/SettingsPanel"));

    object("/Screens").GetComponent<PauseMenu>()->OpenRemap();
    EXPECT_TRUE(shown("/Screens/RemapPanel"));
    EXPECT_FALSE(shown("/Screens/SettingsPanel"));
    shell().back(); // Esc: back one screen, to the settings
    frames(1);
    EXPECT_TRUE(shown("/Screens/SettingsPanel"));
    EXPECT_FALSE(shown("/Screens/RemapPanel"));

    shell().back(); // and to the pause menu
    frames(1);
    EXPECT_TRUE(shown("/Screens/PausePanel"));
    EXPECT_FALSE(shown("/Screens/SettingsPanel"));

    // With the pause menu on top there is no screen left to go back to, so the third back()
    // resumes play.
    shell().back();
    frames(1);
    EXPECT_FALSE(shell().paused());
    EXPECT_FALSE(shown("/Screens/PausePanel"));
    EXPECT_TRUE(shown("/Screens/PauseButton"));
}

// One way of pressing the restart button. The held time is split into two equal halves so that a
// case can leave the button between them.
struct HoldCase {
    const char* name;
    float heldShare;   // of the hold time, with the pointer down on the button
    bool slideOff;     // the pointer leaves the button halfway
    bool startOutside; // the pointer goes down beside the button and slides on
    bool restarts;
};

class RestartHold : public Screens, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(RestartHold, RestartsOnlyAfterAWholeHoldOnTheButton) {
    const HoldCase& c = GetParam();
    shell().pause();
    frames(1);
    const std::string button = "/Screens/PausePanel/RestartHold";
    // Read from the component, so the cases stay shares of the real hold time when the scene
    // changes it.
    const float hold = object(button).GetComponent<HoldToConfirm>()->holdSeconds;
    const glm::vec2 on = middleOf(button), off = on + glm::vec2(0.0f, 400.0f);
    raw().pointerDown(c.startOutside ? off : on);
    // Both events come before the next frame, so the whole held time is spent over the button and
    // only the place of the press differs from a good hold.
    if (c.startOutside) raw().pointerMove(on);
    // Each half is rounded up to whole frames, so a share must keep clear of 1. With a hold of 1
    // s, 1.05 gives 34 + 34 frames or 1.0625 s, and 0.9 gives 29 + 29 frames or about 0.906 s,
    // still short.
    frames(hold * c.heldShare * 0.5f);
    // The pointer stays down throughout, and the frame spent off the button lets the scene notice
    // that it left. The second half alone is about 0.525 of the hold, so a restart here would mean
    // that time from before the slide was still counted.
    if (c.slideOff) {
        raw().pointerMove(off);
        frames(1);
        raw().pointerMove(on);
    }
    frames(hold * c.heldShare * 0.5f);
    // Taking the restart also clears it, so the second take below, after the release and one more
    // frame, shows that letting go does not ask for another.
    EXPECT_EQ(shell().takeRestart(), c.restarts);
    raw().pointerUp(on);
    frames(1);
    EXPECT_FALSE(shell().takeRestart()) << "one hold, one restart";
}

// The last argument names each case in the test output. GoogleTest wants these names unique and
// free of spaces and punctuation, hence the run-together words.
INSTANTIATE_TEST_SUITE_P(Screens, RestartHold,
                         ::testing::Values(HoldCase{"HeldToTheEnd", 1.05f, false, false, true},
                                           HoldCase{"LetGoEarly", 0.9f, false, false, false},
                                           HoldCase{"SlidOffHalfway", 1.05f, true, false, false},
                                           HoldCase{"PressedBesideAndSlidOn", 1.05f, false, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Screens, AHoldRestartsAgainOnlyAfterThePointerLifts) {
    shell().pause();
    frames(1);
    const std::string button = "/Screens/PausePanel/RestartHold";
    const float hold = object(button).GetComponent<HoldToConfirm>()->holdSeconds;
    raw().pointerDown(middleOf(button));
    // Long enough for a second full hold to pass if the timer simply began again; the pointer is
    // never lifted.
    frames(hold * 2.5f);
    EXPECT_TRUE(shell().takeRestart());
    EXPECT_FALSE(shell().takeRestart()) << "held on: fired once";
}

TEST_F(Screens, ASettingsRowMovesInStepsAndStaysInItsRange) {
    object("/Screens").GetComponent<PauseMenu>()->OpenSettings();
    frames(1);
    const std::string row = "/Screens/SettingsPanel/MusicVolume";
    // More presses than the range has steps: at 0.1 a press, twenty would add 2.0. The exact
    // comparison with 1.0f below checks that the value is held at the limit and not merely close
    // to it.
    for (int i = 0; i < 20; ++i)
        object(row + "/More").GetComponent<Button>()->Press();
    EXPECT_EQ(shell().settings().musicVolume, 1.0f);
    for (int i = 0; i < 3; ++i)
        object(row + "/Less").GetComponent<Button>()->Press();
    // Three steps of 0.1 down from 1.0. Repeated float subtraction need not land exactly on 0.7f,
    // so this one is compared with a tolerance.
    EXPECT_NEAR(shell().settings().musicVolume, 0.7f, 1e-6f);
    EXPECT_TRUE(shell().takeSettingsChanged());
    // The setting changes on the press itself, but the label is read only after a frame has let it
    // catch up.
    frames(1);
    EXPECT_EQ(object(row + "/Value").GetComponent<Text>()->text, "70%");

    object("/Screens/SettingsPanel/BatteryCap/Switch").GetComponent<Button>()->Press();
    EXPECT_TRUE(shell().settings().batteryCap);
    frames(1);
    EXPECT_EQ(object("/Screens/SettingsPanel/BatteryCap/Switch/Label").GetComponent<Text>()->text, "开");
}

TEST_F(Screens, ARemapRowBindsTheNextKeyOfItsDevice) {
    object("/Screens").GetComponent<PauseMenu>()->OpenRemap();
    frames(1);
    const std::string row = "/Screens/RemapPanel/Jump/Keyboard";
    EXPECT_EQ(object(row + "/Label").GetComponent<Text>()->text, "Space / Up");
    // Pressing the row starts the listening at once; the key itself is taken from input in a later
    // frame.
    object(row).GetComponent<Button>()->Press();
    ASSERT_TRUE(shell().listening().has_value());
    raw().pressed(BindingDevice::Gamepad, "b"); // not this row's device
    frames(1);
    EXPECT_TRUE(shell().listening().has_value());
    raw().pressed(BindingDevice::Keyboard, "K");
    frames(1);
    EXPECT_FALSE(shell().listening().has_value());
    // Key::Space is the game's own key for jumping and "K" the physical one bound to it. The new
    // key takes the place of the first binding, so the physical Space now maps to nothing while Up
    // stays, as the label "K / Up" shows.
    EXPECT_EQ(shell().settings().keys.keyFor(BindingDevice::Keyboard, "K"), Key::Space);
    EXPECT_EQ(shell().settings().keys.keyFor(BindingDevice::Keyboard, "Space"), std::nullopt);
    frames(1);
    EXPECT_EQ(object(row + "/Label").GetComponent<Text>()->text, "K / Up");
    EXPECT_EQ(object("/Screens/RemapPanel/Interact/Gamepad/Label").GetComponent<Text>()->text, "X / Y")
        << "pad buttons as printed on the pad";
}

TEST_F(Screens, TheBannerShowsTheLastRunForItsSecondsWhilePlayGoesOn) {
    frames(1);
    EXPECT_FALSE(shown("/Screens/Banner/Panel"));
    // The values are seconds, kills, level and money, in the order of the expected text. Seconds
    // are cut, not rounded: 83.7 s is one minute and 23.7 s, shown as 01:23.
    shell().announce(bannerLines({83.7f, 12, 3, 45}));
    frames(1);
    EXPECT_TRUE(shown("/Screens/Banner/Panel"));
    EXPECT_EQ(object("/Screens/Banner/Panel/Title").GetComponent<Text>()->text, "上一局");
    EXPECT_EQ(object("/Screens/Banner/Panel/Body").GetComponent<Text>()->text,
              "时间 01:23   击杀 12   等级 3   金钱 45$");
    EXPECT_FALSE(shell().paused());
    // With the frame already run, the banner has been up for 225 frames or about 3.52 s and must
    // still show; 64 more bring it to about 4.52 s, when it must be gone. Its display time has to
    // lie between the two.
    frames(3.5f);
    EXPECT_TRUE(shown("/Screens/Banner/Panel"));
    frames(1.0f);
    EXPECT_FALSE(shown("/Screens/Banner/Panel"));
}

// Starts every test with the pause menu open and nothing focused. The base SetUp has to run first,
// since shell() and frames() need the scene it loads.
class MenuKeys : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        shell().pause();
        frames(1);
    }
    void move(MenuMove m) {
        raw().move(m);
        frames(1);
    }
    // Gives the focused widget's path, or an empty string when nothing has the focus, so a failed
    // check prints something readable.
    std::string focused() {
        const Widget* w = object("/Screens").GetComponent<MenuFocus>()->focused();
        return w ? w->gameObject().path() : "";
    }
};

// The first arrow only brings up the focus, on the topmost button; later ones move it. The list
// does not wrap at its end, and a pointer press, here near the screen's corner, drops the focus.
TEST_F(MenuKeys, ArrowsWalkTheButtonsFromTheTop) {
    EXPECT_EQ(focused(), "") << "a pointer player never sees a focus";
    EXPECT_FALSE(shown("/Screens/Highlight"));
    move(MenuMove::Down);
    EXPECT_EQ(focused(), "/Screens/PausePanel/ResumeButton");
    EXPECT_TRUE(shown("/Screens/Highlight"));
    move(MenuMove::Down);
    EXPECT_EQ(focused(), "/Screens/PausePanel/RestartHold");
    move(MenuMove::Down);
    EXPECT_EQ(focused(), "/Screens/PausePanel/SettingsButton");
    move(MenuMove::Down);
    EXPECT_EQ(focused(), "/Screens/PausePanel/SettingsButton") << "nothing further down";
    move(MenuMove::Up);
    EXPECT_EQ(focused(), "/Screens/PausePanel/RestartHold");
    raw().pointerDown({5.0f, 5.0f});
    frames(1);
    EXPECT_EQ(focused(), "") << "the pointer takes over";
}

TEST_F(MenuKeys, ConfirmPressesTheFocusedButtonAndHoldsTheRestart) {
    move(MenuMove::Down);
    move(MenuMove::Down);
    const float hold = object("/Screens/PausePanel/RestartHold").GetComponent<HoldToConfirm>()->holdSeconds;
    // Confirm counts as held until confirmReleased(), just as a pointer stays down until
    // pointerUp(). The first try stops at about half the hold; the second lasts 1.1 holds, enough
    // without any help from the first.
    move(MenuMove::Confirm);
    frames(hold * 0.5f);
    raw().confirmReleased();
    frames(1);
    EXPECT_FALSE(shell().takeRestart()) << "let go halfway";
    move(MenuMove::Confirm);
    frames(hold * 1.1f);
    EXPECT_TRUE(shell().takeRestart());
    raw().confirmReleased();

    move(MenuMove::Up);
    ASSERT_EQ(focused(), "/Screens/PausePanel/ResumeButton");
    // On an ordinary button Confirm acts within the single frame that move() runs, with no hold or
    // release needed.
    move(MenuMove::Confirm);
    EXPECT_FALSE(shell().paused());
}

TEST_F(MenuKeys, SidewaysMovesAcrossARow) {
    object("/Screens").GetComponent<PauseMenu>()->OpenSettings();
    frames(1);
    move(MenuMove::Down); // the topmost: the music row's minus
    ASSERT_EQ(focused(), "/Screens/SettingsPanel/MusicVolume/Less");
    move(MenuMove::Right);
    EXPECT_EQ(focused(), "/Screens/SettingsPanel/MusicVolume/More");
    move(MenuMove::Confirm);
    // One step of 0.1 up from the default music volume of 0.7.
    EXPECT_NEAR(shell().settings().musicVolume, 0.8f, 1e-6f);
    // Down keeps to the column, so from the plus of one row the focus goes to the plus of the
    // next, not to its leftmost button.
    move(MenuMove::Down);
    EXPECT_EQ(focused(), "/Screens/SettingsPanel/EffectsVolume/More");
}

// Opens the touch editor over two controls given by hand, since no game scene runs here to report
// its own. Each has a name, a pixel rectangle and the pixels per HUD unit; they are set before the
// editor opens.
class LayoutEditor : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        // Two pixels to a HUD unit; the jump button's box is 100 pixels square.
        shell().controls = {{"JumpButton", {{1000.0f, 500.0f}, {1100.0f, 600.0f}}, 2.0f},
                            {"LeftStick", {{100.0f, 400.0f}, {300.0f, 600.0f}}, 2.0f}};
        object("/Screens").GetComponent<PauseMenu>()->OpenSettings();
        object("/Screens").GetComponent<PauseMenu>()->OpenTouchEditor();
        frames(1);
    }
    TouchLayoutEditor& editor() {
        return *object("/Screens/TouchEditor/Boxes").GetComponent<TouchLayoutEditor>();
    }
    // Press, move and release each get their own frame, so the editor sees a drag in progress and
    // not just its end.
    void drag(glm::vec2 from, glm::vec2 by) {
        raw().pointerDown(from);
        frames(1);
        raw().pointerMove(from + by);
        frames(1);
        raw().pointerUp(from + by);
        frames(1);
    }
};

TEST_F(LayoutEditor, DraggingABoxMovesItsControlInHudUnits) {
    EXPECT_TRUE(shell().editingTouchLayout()) << "the game shows its touch controls meanwhile";
    drag({1050.0f, 550.0f}, {20.0f, -10.0f}); // right and up on screen
    EXPECT_EQ(editor().selected(), "JumpButton");
    // At 2 pixels a unit, 20 pixels right become 10 units. Screen y grows downward and HUD y
    // upward, so 10 pixels up, written as -10, become +5.
    EXPECT_EQ(shell().settings().touch.of("JumpButton").offset, glm::vec2(10.0f, 5.0f));
    EXPECT_EQ(shell().settings().touch.of("LeftStick"), ControlLayout{});
}

TEST_F(LayoutEditor, LeftHandedDragsKeepTheirOffsetsAsForTheRightHand) {
    editor().Mirror();
    drag({1050.0f, 550.0f}, {20.0f, 0.0f});
    // Offsets are stored for the right-handed layout: 20 pixels to the right are 10 units on
    // screen, kept as -10.
    EXPECT_EQ(shell().settings().touch.of("JumpButton").offset, glm::vec2(-10.0f, 0.0f))
        << "mirrored again when laid out, it lands under the finger";
}

TEST_F(LayoutEditor, SizeAndOpacityStayInTheirRanges) {
    drag({200.0f, 500.0f}, {0.0f, 0.0f}); // a tap selects
    ASSERT_EQ(editor().selected(), "LeftStick");
    // Thirty presses are more than enough to reach both limits, so the exact comparisons check
    // that the values stop there.
    for (int i = 0; i < 30; ++i) {
        editor().Bigger();
        editor().LessOpaque();
    }
    EXPECT_EQ(shell().settings().touch.of("LeftStick").scale, ControlLayout::kMaxScale);
    EXPECT_EQ(shell().settings().touch.of("LeftStick").opacity, ControlLayout::kMinOpacity);
    editor().ResetLayout();
    EXPECT_EQ(shell().settings().touch, TouchLayout{});
}

TEST_F(LayoutEditor, LeavingTheEditorGivesTheTouchControlsBackToTheDevices) {
    shell().back();
    frames(1);
    EXPECT_FALSE(shell().editingTouchLayout());
    EXPECT_TRUE(shown("/Screens/SettingsPanel"));
}

struct PromptCase {
    const char* name;
    const char* written;
    const char* shown;
    // The keyboard is the default, so only the gamepad cases have to name a device.
    BindingDevice device = BindingDevice::Keyboard;
};

class HintPrompts : public ::testing::TestWithParam<PromptCase> {};

// Hints are written with the default key names, and the bound ones are put in when shown. Only the
// keyboard is rebound here, so the gamepad cases show the default pad buttons: W becomes X and A
// becomes D-pad left.
TEST_P(HintPrompts, NameTheBoundKey) {
    KeyBindings keys = KeyBindings::defaults();
    keys.bind(BindingDevice::Keyboard, Key::W, "E");
    keys.bind(BindingDevice::Keyboard, Key::Space, "K");
    EXPECT_EQ(withBoundKeys(GetParam().written, keys, GetParam().device), GetParam().shown);
}

// Only a whole key name between both brackets is replaced: "(W)" changes, while a bare W, "(Wa)"
// and an unclosed "(W" stay as written. "(A)(D)" comes out the same because those keys keep their
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Screens, HintPrompts,
    ::testing::Values(PromptCase{"Interact", "拾取 (W)", "拾取 (E)"},
                      PromptCase{"Jump", "(Space) 跳", "(K) 跳"}, PromptCase{"Unbound", "(A)(D)", "(A)(D)"},
                      PromptCase{"NotAPrompt", "W (Wa) (W", "W (Wa) (W"},
                      PromptCase{"PadPlayer", "拾取 (W)", "拾取 (X)", BindingDevice::Gamepad},
                      PromptCase{"PadDpad", "(A)", "(D-pad left)", BindingDevice::Gamepad}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ScreensFile, AnUnknownSettingIsRefusedWithItsPlace) {
    TempDir dir;
    const auto path = dir.write("screens.json", R"({ "objects": [ { "name": "Screens",
        "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Row", "components": [ { "type": "Widget" },
            { "type": "SettingSlider", "setting": "loudness", "bar": null } ] } ] } ] })");
    // Caught by hand because the message itself matters: it has to name the file, the object and
    // the field, so that whoever edits the scene can find the mistake.
    try {
        startScreens(path, Settings{});
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("screens.json"));
        EXPECT_THAT(e.what(), HasSubstr("Row"));
        EXPECT_THAT(e.what(), HasSubstr("setting"));
    }
}

} // namespace
} // namespace hex::test
