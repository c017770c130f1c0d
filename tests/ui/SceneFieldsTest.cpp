// Scene files name widget fields exactly as the game's scenes write them; each reads and dumps
// back unchanged.
#include <gtest/gtest.h>

#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// Feeds a table of widget fields to expectRoundTrips, which loads each in a scene of its own and
// compares what the field dumps with what was written.
TEST(WidgetSceneFields, ReadAndDumpBackUnchanged) {
    // Values are compared as parsed JSON, so key order does not count. Fractions such as 0.25 and
    // 0.5 are exact in a float; 0.1 read into a float would not come back equal. The null object
    // shows that a binding without a target loads.
    expectRoundTrips({
        {"Canvas", "referenceSize", "[1920, 1080]"},
        {"Canvas", "screenSize", "[800, 600]"},
        {"Widget", "anchor", "[0, 1]"},
        {"Widget", "pivot", "[1, 0]"},
        {"Widget", "size", "[64, 32]"},
        {"Image", "anchor", "[1, 1]"},
        {"Image", "fillAmount", "0.25"},
        {"Image", "color", "[1, 0, 0, 0.5]"},
        {"Image", "sprite", "\"bar/health\""},
        {"Image", "fillDirection", "\"radial\""},
        {"Text", "text", "\"等级1\""},
        {"Text", "fontSize", "32"},
        {"Text", "color", "[0, 0, 0, 1]"},
        {"Text", "align", "\"left\""},
        {"Slider", "value", "0.5"},
        {"Slider", "minValue", "-1"},
        {"Slider", "maxValue", "2"},
        {"Slider", "size", "[300, 20]"},
        {"Button", "onClick", R"({"call": "Tick", "object": null})"},
        {"Button", "interactable", "false"},
        {"TouchStick", "stick", "\"skill\""},
        {"TouchStick", "radius", "80"},
        {"TouchStick", "deadZone", "0"},
    });
}

} // namespace
} // namespace hex::test
