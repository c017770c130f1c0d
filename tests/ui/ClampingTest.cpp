// Slider values and image fill amounts stay in range whoever writes them: game code through the
// setters, scene files in any field order (templates and their overrides), scenario sets.
#include <limits>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/support/TempDir.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// Checks that a slider's value and an image's fill amount stay in range however they are written.
// kBar is an object list with a slider at /UI/Bar that names its child image as its fill; the
// setter, scenario and image tests load it, while the file tests compose their own slider text.
// Setters and scenario sets clamp at each write, so the order of writes changes the result,
// whereas fields from a scene file are clamped against the range they end up with.
constexpr const char* kBar = R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "Slider", "fill": "Fill"}], "children": [
        {"name": "Fill", "components": [{"type": "Image"}]}]}]}])";

// One setter call. A case is a list of these, and their order is part of what is tested.
struct Write {
    enum Field { Value, Min, Max } field;
    float v;
};

struct SliderCase {
    const char* name;
    std::vector<Write> writes;
    float expected;
};

class SliderWrites : public ::testing::TestWithParam<SliderCase> {};

// The slider starts with its default range, whose maximum is 1, and the comparison is made once,
// after the last write. The value is compared exactly, because clamping yields either the number
// written or one of the bounds; the fill is a computed ratio and gets a float tolerance.
TEST_P(SliderWrites, KeepTheValueInsideTheRangeAfterEveryWrite) {
    SceneFromText s = sceneFromText(kBar);
    Slider& bar = s.component<Slider>("/UI/Bar");
    for (const Write& w : GetParam().writes) {
        if (w.field == Write::Value) bar.setValue(w.v);
        if (w.field == Write::Min) bar.setMinValue(w.v);
        if (w.field == Write::Max) bar.setMaxValue(w.v);
    }
    EXPECT_EQ(bar.value(), GetParam().expected);
    EXPECT_FLOAT_EQ(s.component<Image>("/UI/Bar/Fill").fillAmount(), bar.normalizedValue())
        << "the fill image follows";
}

// Clamping forgets what it cut: with max 10, a 15 becomes 10 and stays 10 when max rises to 20. In
// the same way 7 is cut to 1 by the default max before max becomes 10. When the bounds cross, as
// with min 2 and max 1, min wins and the value is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderWrites,
    ::testing::Values(
        SliderCase{"ValueAboveMaxIsHeldAtMax", {{Write::Max, 10}, {Write::Value, 15}}, 10},
        SliderCase{"ALargerMaxLaterDoesNotBringTheLostPartBack",
                   {{Write::Max, 10}, {Write::Value, 15}, {Write::Max, 20}},
                   10},
        SliderCase{"ValueThenMaxInThatOrderIsCutByTheOldMax", {{Write::Value, 7}, {Write::Max, 10}}, 1},
        SliderCase{"LoweringMaxPullsTheValueDown", {{Write::Max, 10}, {Write::Value, 8}, {Write::Max, 5}}, 5},
        SliderCase{"ValueBelowMinIsHeldAtMin", {{Write::Min, 2}, {Write::Value, -1}}, 2},
        SliderCase{"RaisingMinPullsTheValueUp", {{Write::Max, 10}, {Write::Value, 3}, {Write::Min, 4}}, 4},
        SliderCase{
            "MaxBelowMinLeavesTheValueAtMin", {{Write::Min, 2}, {Write::Value, 3}, {Write::Max, 1}}, 2}),
    [](const auto& p) { return std::string(p.param.name); });

struct FileCase {
    const char* name;
    bool overridesTemplate; // the fields override those of bar.json, else they stand alone
    // Bare JSON members without braces, so the same text fits into a component or into a
    // template's "set" record.
    std::string sliderFields;
    float expected;
};

class SliderFromFile : public ::testing::TestWithParam<FileCase> {};

// Fields load in an order the file does not control (a template override comes last), so the
// slider may see its value before its range. It must clamp against the final range only.
TEST_P(SliderFromFile, ClampsAgainstTheRangeTheFileEndsUpWith) {
    TempDir dir;
    dir.write("bar.json",
              R"({"name": "Bar", "components": [{"type": "Slider", "value": 5, "maxValue": 10}]})");
    const FileCase& c = GetParam();
    // An override addresses the component by its type and lists just the fields it changes, so the
    // template's value 5 and maxValue 10 hold wherever the case is silent.
    const std::string bar =
        c.overridesTemplate
            ? R"({"template": "bar.json", "set": {"Slider": {)" + c.sliderFields + "}}}"
            : R"({"name": "Bar", "components": [{"type": "Slider", )" + c.sliderFields + "}]}";
    // The directory is passed so that the relative "bar.json" is found; the empty argument adds no
    // extra systems.
    SceneFromText s = sceneFromText(
        R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": [)" + bar + "]}]", {}, dir.path());
    EXPECT_EQ(s.component<Slider>("/UI/Bar").value(), c.expected);
}

// Clamping too early would show here: 50 would be cut to the default max of 1 instead of staying
// 50 under its max of 100, and the override to 15 would be cut to the template's 10 instead of
// staying 15 under 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderFromFile,
    ::testing::Values(
        FileCase{"ValueWrittenBeforeItsMax", false, R"("value": 50, "maxValue": 100)", 50},
        FileCase{"ValueAboveTheFilesMax", false, R"("maxValue": 10, "value": 50)", 10},
        FileCase{"ValueBelowTheFilesMin", false, R"("value": 0, "minValue": 5, "maxValue": 9)", 5},
        FileCase{"TemplateOverrideRaisesMax", true, R"("maxValue": 20)", 5},
        FileCase{"TemplateOverrideRaisesValueAndMax", true, R"("value": 15, "maxValue": 20)", 15},
        FileCase{"TemplateOverrideLowersMax", true, R"("maxValue": 3)", 3}),
    [](const auto& p) { return std::string(p.param.name); });

// Each dump shares its time with the sets listed before it. The 500 is held at 100, then lowering
// max to 40 pulls the value to 40, and the fill reads 1 because 40 is the whole of the range.
TEST(Slider, AScenarioSetClampsAtOnce) {
    TempDir dir;
    const auto scenario =
        dir.write("s.json", std::string(R"({"sceneInline": {"objects": )") + kBar + R"(}, "steps": [
        {"after": 1, "set": {"object": "/UI/Bar", "component": "Slider", "field": "maxValue", "value": 100}},
        {"after": 1, "set": {"object": "/UI/Bar", "component": "Slider", "field": "value", "value": 500}},
        {"after": 1, "dump": {"object": "/UI/Bar", "component": "Slider", "fields": ["value"]}},
        {"after": 2, "set": {"object": "/UI/Bar", "component": "Slider", "field": "maxValue", "value": 40}},
        {"after": 2, "dump": {"object": "/UI/Bar", "component": "Slider", "fields": ["value", "maxValue"]}},
        {"after": 2, "dump": {"object": "/UI/Bar/Fill", "component": "Image", "fields": ["fillAmount"]}}]})");
    std::ostringstream out;
    runScenario(scenario, out, gameTypes());
    EXPECT_THAT(out.str(), ::testing::HasSubstr(R"("values":{"value":100})"));
    EXPECT_THAT(out.str(), ::testing::HasSubstr(R"("values":{"value":40,"maxValue":40})"));
    EXPECT_THAT(out.str(), ::testing::HasSubstr(R"("values":{"fillAmount":1})"));
}

TEST(ImageFill, IsClampedToZeroOneFromCodeAndFromTheSceneFile) {
    struct Case {
        float written;
        float expected;
    };
    // Both bounds are in the table to show that they pass unchanged, and infinity shows that a
    // value that is not finite also ends at 1.
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f},
                          {1.0f, 1.0f},  {1.5f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    SceneFromText s = sceneFromText(kBar);
    Image& fill = s.component<Image>("/UI/Bar/Fill");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        fill.setFillAmount(c.written);
        EXPECT_EQ(fill.fillAmount(), c.expected);
    }
    // Dial has no slider, so its 1 can only come from clamping the 1.5 in the file.
    SceneFromText fromFile =
        sceneFromText(R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Dial", "components": [{"type": "Image", "fillAmount": 1.5}]}]}])");
    EXPECT_EQ(fromFile.component<Image>("/UI/Dial").fillAmount(), 1.0f);
}

} // namespace
} // namespace hex::test
