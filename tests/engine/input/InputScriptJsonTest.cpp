/*
 * Tests the JSON form of input scripts in both directions. Parsed documents are compared with
 * scripts made by the builder calls, and scripts written to JSON are read back and compared event
 * by event. A table of bad documents then checks that each error names the event and the
 * expectation it broke. Scripts hold only raw events, so shorthand types such as tap or drag are
 * expanded on reading and do not come back on writing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/InputScriptJson.h"

namespace engine {
namespace {

using namespace input_test;
using nlohmann::json;

// Copying into a vector allows two scripts to be compared as whole lists, including their order.
std::vector<ScriptedEvent> EventsOf(const InputScript& script) {
    return {script.events().begin(), script.events().end()};
}

TEST(InputScriptJson, ReadsEveryEventType) {
    // The frame numbers leave room for shorthand that covers several frames. The drag at 6 with 2
    // frames presses at 6, moves at 7 and 8 and releases at 9, so the next event starts at 10. The
    // first mouseDown leaves out "button" and must equal a press built with the default one.
    const InputScript loaded = ParseInputScript(R"({"events": [
        {"frame": 1, "type": "mouseDown", "x": 1, "y": 2},
        {"frame": 2, "type": "mouseUp", "x": 3.5, "y": -4, "button": 1},
        {"frame": 3, "type": "mouseMove", "x": 5, "y": 6},
        {"frame": 4, "type": "tap", "x": 270, "y": 480},
        {"frame": 6, "type": "drag", "x": 0, "y": 0, "toX": 20, "toY": 40, "frames": 2},
        {"frame": 10, "type": "touchDown", "finger": 0, "x": 7, "y": 8},
        {"frame": 11, "type": "touchMove", "finger": 0, "x": 9, "y": 8},
        {"frame": 12, "type": "touchUp", "finger": 0, "x": 9, "y": 8},
        {"frame": 13, "type": "touchCancel", "finger": 2, "x": 1, "y": 1},
        {"frame": 14, "type": "touchTap", "finger": 1, "x": 2, "y": 2},
        {"frame": 16, "type": "touchDrag", "finger": 3, "x": 0, "y": 0, "toX": 0, "toY": 9,
         "frames": 1},
        {"frame": 20, "type": "keyDown", "key": "Space"},
        {"frame": 21, "type": "keyUp", "key": "Space"},
        {"frame": 22, "type": "key", "key": "BackQuote"}
    ]})");
    InputScript expected;
    expected.PressMouse(1, {1, 2})
        .ReleaseMouse(2, {3.5f, -4}, 1)
        .MoveMouse(3, {5, 6})
        .Tap(4, {270, 480})
        .Drag(6, {0, 0}, {20, 40}, 2)
        .TouchDown(10, 0, {7, 8})
        .TouchMove(11, 0, {9, 8})
        .TouchUp(12, 0, {9, 8})
        .TouchCancel(13, 2, {1, 1})
        .TouchTap(14, 1, {2, 2})
        .TouchDrag(16, 3, {0, 0}, {0, 9}, 1)
        .PressKey(20, KeyCode::Space)
        .ReleaseKey(21, KeyCode::Space)
        .Key(22, KeyCode::BackQuote);
    EXPECT_EQ(EventsOf(loaded), EventsOf(expected));
}

TEST(InputScriptJson, RoundTripKeepsEveryEvent) {
    InputScript script;
    // The scripts overlap on purpose: this drag runs from frame 1 to 9 while others press, release
    // and touch in between, and frame 12 gets two key presses. Order between frames and within one
    // frame must both survive. Values like 0.1f have no short exact decimal form, so exact
    // equality shows that no precision is lost.
    script.Drag(1, {0.1f, 0.2f}, {333.3f, -7.25f}, 7)
        .PressMouse(2, {1, 1}, 2)
        .ReleaseMouse(3, {1, 1}, 2)
        .TouchDrag(4, 9, {1e-3f, 5e6f}, {2, 3}, 3)
        .TouchCancel(9, 9, {2, 3})
        .Key(12, KeyCode::F12)
        .PressKey(12, KeyCode::Alpha0)
        .ReleaseKey(15, KeyCode::LeftControl);
    const InputScript fromJson = InputScriptFromJson(InputScriptToJson(script));
    EXPECT_EQ(EventsOf(fromJson), EventsOf(script));
    // Goes through text as well, since printing and reparsing numbers could lose digits that the
    // in-memory JSON value keeps.
    const InputScript fromText = ParseInputScript(InputScriptToJson(script).dump(2));
    EXPECT_EQ(EventsOf(fromText), EventsOf(script));
}

TEST(InputScriptJson, WritesRawEvents) {
    InputScript script;
    // The tap comes out as a mouseDown on frame 3 and a mouseUp on frame 4. Button 0 is left out
    // of the output, while button 1 below is written.
    script.Tap(3, {270, 480})
        .PressMouse(5, {1, 2}, 1)
        .TouchDown(6, 2, {3, 4})
        .PressKey(7, KeyCode::Escape);
    // Comparing JSON values instead of text ignores key order and spacing, but the order of the
    // events still counts.
    EXPECT_EQ(InputScriptToJson(script), json::parse(R"({"events": [
        {"frame": 3, "type": "mouseDown", "x": 270.0, "y": 480.0},
        {"frame": 4, "type": "mouseUp", "x": 270.0, "y": 480.0},
        {"frame": 5, "type": "mouseDown", "x": 1.0, "y": 2.0, "button": 1},
        {"frame": 6, "type": "touchDown", "finger": 2, "x": 3.0, "y": 4.0},
        {"frame": 7, "type": "keyDown", "key": "Escape"}
    ]})"));
}

TEST(InputScriptJson, EmptyEventsMakeAnEmptyScript) {
    // An empty array is valid; leaving "events" out altogether is an error, as the table below
    // shows.
    EXPECT_TRUE(ParseInputScript(R"({"events": []})").empty());
}

// `message` is only a part of the expected error text, so rows may leave out the common prefix or
// an upper limit at the end.
struct JsonErrorCase {
    std::string name;
    std::string text;
    std::string message;
};

std::vector<JsonErrorCase> JsonErrorCases() {
    // A valid event with its trailing comma, put in front of a bad one to shift its index. One
    // copy makes the bad event number 1 and two copies make it number 2, which proves that events
    // are counted from 0 and that the reported index isn't fixed.
    const std::string ok = R"({"frame": 1, "type": "mouseMove", "x": 0, "y": 0}, )";
    // Some rows sit just past a numeric limit. 18446744073709551615 fits an unsigned 64-bit
    // integer but no signed one, and 1e300 is a finite double but too large for a float. In the
    // last row the frame itself is allowed, but the tap's release would fall one frame later, so
    // the error speaks of frame 1099511627777, which the document never mentions.
    return {
        {"not JSON", R"({"events": [)", "input script is not valid JSON"},
        {"not an object", R"([1, 2])", "input script: expected an object with an \"events\" array"},
        {"no events", R"({"event": []})", "expected an object with an \"events\" array"},
        {"events not an array", R"({"events": {}})", "expected an object with an \"events\" array"},
        {"event not an object", R"({"events": [)" + ok + R"(3]})",
         "input script event 1: expected an object"},
        {"no type", R"({"events": [{"frame": 1}]})",
         "input script event 0: expected \"type\" to be a string"},
        {"type not a string", R"({"events": [{"frame": 1, "type": 4}]})",
         "event 0: expected \"type\" to be a string"},
        {"unknown type", R"({"events": [)" + ok + R"({"frame": 1, "type": "swipe"}]})",
         "input script event 1 (swipe): unknown type; expected one of mouseDown, mouseUp"},
        {"no frame", R"({"events": [{"type": "tap", "x": 0, "y": 0}]})",
         "input script event 0 (tap): expected \"frame\" to be a whole number from 1 to"},
        {"frame 0", R"({"events": [{"frame": 0, "type": "tap", "x": 0, "y": 0}]})",
         "event 0 (tap): expected \"frame\" to be a whole number from 1 to"},
        {"negative frame", R"({"events": [{"frame": -2, "type": "tap", "x": 0, "y": 0}]})",
         "expected \"frame\" to be a whole number"},
        {"fractional frame", R"({"events": [{"frame": 1.5, "type": "tap", "x": 0, "y": 0}]})",
         "expected \"frame\" to be a whole number"},
        {"frame as text", R"({"events": [{"frame": "1", "type": "tap", "x": 0, "y": 0}]})",
         "expected \"frame\" to be a whole number"},
        {"frame beyond every integer",
         R"({"events": [{"frame": 18446744073709551615, "type": "tap", "x": 0, "y": 0}]})",
         "expected \"frame\" to be a whole number"},
        {"no x", R"({"events": [{"frame": 1, "type": "tap", "y": 0}]})",
         "event 0 (tap): expected \"x\" to be a number"},
        {"y as text", R"({"events": [{"frame": 1, "type": "mouseMove", "x": 0, "y": "0"}]})",
         "event 0 (mouseMove): expected \"y\" to be a number"},
        {"x beyond a float",
         R"({"events": [{"frame": 1, "type": "mouseMove", "x": 1e300, "y": 0}]})",
         "expected \"x\" to be a number"},
        {"no toY",
         R"({"events": [{"frame": 1, "type": "drag", "x": 0, "y": 0, "toX": 1, "frames": 2}]})",
         "event 0 (drag): expected \"toY\" to be a number"},
        {"drag without frames",
         R"({"events": [{"frame": 1, "type": "drag", "x": 0, "y": 0, "toX": 1, "toY": 1}]})",
         "expected \"frames\" to be a whole number from 1 to 10000"},
        {"drag too long",
         R"({"events": [{"frame": 1, "type": "drag", "x": 0, "y": 0, "toX": 1, "toY": 1, "frames": 10001}]})",
         "expected \"frames\" to be a whole number from 1 to 10000"},
        {"button 3",
         R"({"events": [{"frame": 1, "type": "mouseDown", "x": 0, "y": 0, "button": 3}]})",
         "event 0 (mouseDown): expected \"button\" to be a whole number from 0 to 2"},
        {"no finger", R"({"events": [{"frame": 1, "type": "touchDown", "x": 0, "y": 0}]})",
         "event 0 (touchDown): expected \"finger\" to be a whole number from 0 to"},
        {"negative finger",
         R"({"events": [{"frame": 1, "type": "touchTap", "finger": -1, "x": 0, "y": 0}]})",
         "expected \"finger\" to be a whole number from 0 to"},
        {"no key", R"({"events": [{"frame": 1, "type": "key"}]})",
         "event 0 (key): expected \"key\" to be a key name"},
        {"unknown key", R"({"events": [{"frame": 1, "type": "keyDown", "key": "Spcae"}]})",
         "event 0 (keyDown): unknown key \"Spcae\""},
        {"key None", R"({"events": [{"frame": 1, "type": "keyUp", "key": "None"}]})",
         "unknown key \"None\""},
        {"misspelt field",
         R"({"events": [)" + ok + ok +
             R"({"frame": 1, "type": "touchUp", "fingr": 0, "finger": 0, "x": 0, "y": 0}]})",
         "input script event 2 (touchUp): unexpected field \"fingr\""},
        {"field of another type",
         R"({"events": [{"frame": 1, "type": "tap", "x": 0, "y": 0, "frames": 3}]})",
         "event 0 (tap): unexpected field \"frames\""},
        {"tap on the last frame",
         R"({"events": [{"frame": 1099511627776, "type": "tap", "x": 0, "y": 0}]})",
         "event 0 (tap): scripted frame 1099511627777 is outside 1..1099511627776"},
    };
}

// One test per table row, so a failing document is reported under its own name and the rest still
// run.
class InputScriptJsonErrorTest : public ::testing::TestWithParam<JsonErrorCase> {};

TEST_P(InputScriptJsonErrorTest, NamesTheEventAndWhatWasExpected) {
    const JsonErrorCase& test = GetParam();
    // Only std::runtime_error is accepted. The script builders throw std::invalid_argument for a
    // frame out of range, which is not a runtime_error, so the parser has to turn such an error
    // into its own kind and add the event's number and type.
    try {
        ParseInputScript(test.text);
        // Reached only when parsing succeeded; FAIL records the failure and returns from the test.
        FAIL() << "no error for " << test.text;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos)
            << "got: " << error.what();
    }
}

// gtest allows only letters, digits and underscores in test names and requires them to be unique,
// so row names containing spaces go through TestName and must still differ afterwards.
INSTANTIATE_TEST_SUITE_P(Documents, InputScriptJsonErrorTest, ::testing::ValuesIn(JsonErrorCases()),
                         [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace engine
