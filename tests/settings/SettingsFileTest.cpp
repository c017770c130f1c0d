// The player's settings on disk: what is saved reads back the same; a damaged file is reported
// once, naming the file and the place, and play starts from the defaults with the file kept
// aside; a folder that cannot be written is reported once and play goes on; the file's place
// follows XDG_CONFIG_HOME, then HOME.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/serial/JsonFile.h"
#include "platform/settings/SettingsFile.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Values for the round trip. A field added to `Settings` needs a line here too: left at its
// default, it would compare equal even if saving or loading dropped it.
Settings changedEverywhere() {
    Settings s;
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.5f;
    s.hudScale = 1.2f;
    s.shakeScale = 0.0f;
    s.flashScale = 0.3f;
    s.fullscreen = true;
    s.batteryCap = true;
    s.window = WindowPlace{-40, 25, 1000, 600};
    // The second argument is the action, named by a `Key`, and the third is the key or button that
    // will trigger it: pressing K now acts as `Key::Space`.
    s.keys.bind(BindingDevice::Keyboard, Key::Space, "K");
    s.keys.bind(BindingDevice::Gamepad, Key::W, "b");
    s.touch.leftHanded = true;
    s.touch.controls["JumpButton"] = {{-30.5f, 12.0f}, 1.3f, 0.6f};
    return s;
}

// Overlapping matches count as well, since the search resumes one character after the last hit:
// "aa" is found twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(SettingsFile, WhatIsSavedReadsBackTheSame) {
    TempDir dir;
    std::ostringstream report;
    // The `hexgun` folder does not exist yet, so saving has to create it.
    const auto path = dir.path() / "hexgun" / "settings.json";
    SettingsFile(path, report).save(changedEverywhere());
    // A second object does the loading, so the values must come from the file and not from the
    // first object's memory.
    EXPECT_EQ(SettingsFile(path, report).load(), changedEverywhere());
    EXPECT_EQ(report.str(), "");
}

TEST(SettingsFile, AFirstStartGetsTheDefaultsSilently) {
    TempDir dir;
    std::ostringstream report;
    // Neither the folder nor the file exists; that is a first start and not damage, so nothing is
    // reported.
    EXPECT_EQ(SettingsFile(dir.path() / "none" / "settings.json", report).load(), Settings{});
    EXPECT_EQ(report.str(), "");
}

TEST(SettingsFile, KeysLeftOutKeepTheirDefaults) {
    TempDir dir;
    std::ostringstream report;
    const auto path = dir.write("settings.json", R"({"musicVolume": 0.1})");
    Settings expected;
    expected.musicVolume = 0.1f;
    EXPECT_EQ(SettingsFile(path, report).load(), expected);
}

// `text` is the whole file. `place` is a line position for broken JSON, such as ":2:", or the key
// and complaint for a value that is refused.
struct DamageCase {
    const char* name;
    const char* text;
    const char* place; // what the report must point at
};

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsReportedOnceWithItsPlaceAndGivesTheDefaults) {
    TempDir dir;
    std::ostringstream report;
    const auto path = dir.write("settings.json", GetParam().text);
    SettingsFile file(path, report);
    // One fault discards the whole file: in CutShort the readable `musicVolume` of 0.5 is not kept
    // either.
    EXPECT_EQ(file.load(), Settings{});
    EXPECT_EQ(countOf(report.str(), "damaged settings"), 1) << report.str();
    EXPECT_THAT(report.str(), HasSubstr(path.string()));
    EXPECT_THAT(report.str(), HasSubstr(GetParam().place));

    // The first save keeps the damaged file aside and writes a sound one, without a word more.
    Settings s;
    s.effectsVolume = 0.4f;
    file.save(s);
    std::filesystem::path kept = path;
    // `+=` joins without a separator and gives settings.json.damaged; `/=` would name a file
    // inside settings.json.
    kept += ".damaged";
    EXPECT_EQ(readTextFile(kept).text, GetParam().text);
    EXPECT_EQ(SettingsFile(path, report).load(), s);
    EXPECT_EQ(countOf(report.str(), "hexgun:"), 1) << report.str();
}

// `musicVolme` is misspelt on purpose. WindowHuge is valid JSON whose 1e12 is beyond a 32-bit
// integer, so it must be refused and not narrowed. The bytes of Binary include no zero, so the
// `const char*` carries them whole.
INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedFile,
    ::testing::Values(
        DamageCase{"CutShort", "{\"musicVolume\": 0.5,\n  \"hud", ":2:"},
        DamageCase{"NotAnObject", "[1, 2]", "expected a settings object"},
        DamageCase{"UnknownKey", R"({"musicVolme": 0.5})", "musicVolme: unknown setting"},
        DamageCase{"VolumeAboveOne", R"({"musicVolume": 3})", "musicVolume: expected a number from 0 to 1"},
        DamageCase{"HudScaleZero", R"({"hudScale": 0})", "hudScale"},
        DamageCase{"WrongKind", R"({"fullscreen": "yes"})", "fullscreen: expected true or false"},
        DamageCase{"KeyOnTwoActions", R"({"keyboard": {"jump": ["K"], "left": ["K"]}})",
                   "\"K\" is bound to two actions"},
        DamageCase{"UnknownAction", R"({"keyboard": {"fly": ["K"]}})", "keyboard.fly: unknown action"},
        DamageCase{"InvisibleControl", R"({"touch": {"controls": {"JumpButton": {"opacity": 0}}}})",
                   "touch.controls.JumpButton.opacity"},
        DamageCase{"WindowWithoutSize", R"({"window": {"x": 1, "y": 2}})", "window.width: missing"},
        DamageCase{"WindowHuge", R"({"window": {"x": 0, "y": 0, "width": 1e12, "height": 5}})",
                   "window.width"},
        DamageCase{"Binary", "\x89PNG\r\n\x1a\n", "malformed JSON"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(SettingsFile, AFolderThatCannotBeWrittenIsReportedOnceAndPlayGoesOn) {
    TempDir dir;
    std::ostringstream report;
    // A file where the settings folder should be: no user rights can make the folder.
    dir.write("blocked", "a file, not a folder");
    SettingsFile file(dir.path() / "blocked" / "hexgun" / "settings.json", report);
    EXPECT_EQ(file.load(), Settings{});
    Settings s;
    // The volumes differ, so each save has something new to write; the one report has to do for
    // all three failures.
    for (float volume : {0.1f, 0.2f, 0.3f}) {
        s.musicVolume = volume;
        file.save(s);
    }
    EXPECT_EQ(countOf(report.str(), "cannot save the settings"), 1) << report.str();
    EXPECT_THAT(report.str(), HasSubstr("blocked"));
}

TEST(SettingsFile, AFullDiskIsReportedAndLeavesTheOldFileWhole) {
    // /dev/full takes the open and refuses every byte; where it is missing the case is moot.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    std::ostringstream report;
    const auto path = dir.path() / "settings.json";
    SettingsFile(path, report).save(changedEverywhere());
    // Saving writes to settings.json.new first, and the link sends those bytes to the full device.
    // The test leans on that name: if saving used another one, it would succeed and no report
    // would come.
    std::filesystem::create_symlink("/dev/full", dir.path() / "settings.json.new");
    SettingsFile file(path, report);
    file.load();
    file.save(Settings{});
    EXPECT_THAT(report.str(), HasSubstr("cannot save the settings"));
    std::filesystem::remove(dir.path() / "settings.json.new");
    EXPECT_EQ(SettingsFile(path, report).load(), changedEverywhere());
}

struct PathCase {
    const char* name;
    const char* xdg;      // nullptr: unset
    const char* home;     // nullptr: unset
    const char* expected; // nullptr: no place
};

// The environment belongs to the whole process, so the two variables are noted before a case and
// put back after it; without that, later tests would see a case's values.
class SettingsPlace : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        // Copied into strings, since `setenv` and `unsetenv` may invalidate what `getenv`
        // returned. A variable that was unset leaves no entry.
        for (const char* v : {"XDG_CONFIG_HOME", "HOME"})
            if (const char* old = std::getenv(v)) saved_.emplace_back(v, old);
    }
    void TearDown() override {
        // Both are removed first, so a variable that was unset before the case ends unset again.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("HOME");
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(SettingsPlace, FollowsTheConfigFolderThenHome) {
    set("XDG_CONFIG_HOME", GetParam().xdg);
    set("HOME", GetParam().home);
    const auto path = defaultSettingsPath();
    if (!GetParam().expected) {
        EXPECT_FALSE(path.has_value());
        return;
    }
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->string(), GetParam().expected);
}

// A relative or empty XDG_CONFIG_HOME counts as unset and falls through to HOME; with neither
// variable there is no path at all.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPlace,
    ::testing::Values(
        PathCase{"ConfigHome", "/cfg", "/home/p", "/cfg/hexgun/settings.json"},
        PathCase{"HomeWithoutConfigHome", nullptr, "/home/p", "/home/p/.config/hexgun/settings.json"},
        PathCase{"RelativeConfigHomeIsIgnored", "cfg", "/home/p", "/home/p/.config/hexgun/settings.json"},
        PathCase{"EmptyConfigHomeIsIgnored", "", "/home/p", "/home/p/.config/hexgun/settings.json"},
        PathCase{"Neither", nullptr, nullptr, nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(KeyBindings, BindingAKeyMovesItAndTheOldKeyNoLongerActs) {
    // By default `Key::Space` answers to Space and its alias Up. Binding K replaces Space and
    // leaves Up; binding K to `Key::W` then takes it from `Key::Space`, whose list shrinks to Up.
    KeyBindings keys = KeyBindings::defaults();
    keys.bind(BindingDevice::Keyboard, Key::Space, "K");
    EXPECT_EQ(keys.keyFor(BindingDevice::Keyboard, "K"), Key::Space);
    EXPECT_EQ(keys.keyFor(BindingDevice::Keyboard, "Space"), std::nullopt);
    EXPECT_EQ(keys.keyFor(BindingDevice::Keyboard, "Up"), Key::Space) << "the alias stays";
    EXPECT_EQ(keys.prompt(BindingDevice::Keyboard, Key::Space), "K");

    keys.bind(BindingDevice::Keyboard, Key::W, "K"); // taken from jump
    EXPECT_EQ(keys.keyFor(BindingDevice::Keyboard, "K"), Key::W);
    EXPECT_EQ(keys.names(BindingDevice::Keyboard, Key::Space), (KeyBindings::Names{"Up"}));
}

} // namespace
} // namespace hex::test
