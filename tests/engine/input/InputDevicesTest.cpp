/*
 * Checks when Input counts touch or a mouse as available: either the platform reports it or an
 * event from it has arrived. Each row runs on a fresh Input, which gets the reported flags, plays
 * one frame of events and is then compared with the expected answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using namespace input_test;

struct DeviceCase {
    std::string name;
    bool reportedTouch;
    bool reportedMouse;
    std::vector<RawInputEvent> events;
    bool touchSupported;
    bool mousePresent;
};

TEST(InputDevices, AreReportedOrSeen) {
    const std::vector<DeviceCase> cases = {
        {"nothing", false, false, {}, false, false},
        {"reported", true, true, {}, true, true},
        {"touch seen", false, false, {FingerDown(0, 0, 0)}, true, false},
        {"mouse move seen", false, false, {MouseMove(0, 0)}, false, true},
        {"mouse button seen", false, false, {MouseUp(0, 0)}, false, true},
    };
    for (const DeviceCase& test : cases) {
        SCOPED_TRACE(test.name);
        Input input;
        input.SetTouchSupported(test.reportedTouch);
        input.SetMousePresent(test.reportedMouse);
        RunFrame(input, test.events);
        EXPECT_EQ(input.touchSupported(), test.touchSupported);
        EXPECT_EQ(input.mousePresent(), test.mousePresent);
        // Once seen, a device stays known whatever the platform says later.
        input.SetTouchSupported(false);
        input.SetMousePresent(false);
        // After the reports are withdrawn, only devices known from events remain. The "reported"
        // row has no events, so both of its answers drop to false here.
        EXPECT_EQ(input.touchSupported(), test.touchSupported && !test.events.empty());
        EXPECT_EQ(input.mousePresent(), test.mousePresent && !test.events.empty());
    }
}

}  // namespace
}  // namespace engine
