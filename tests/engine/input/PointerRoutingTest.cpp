/*
 * Checks which pointer events Input sends to a PointerRouter, and in what order, as raw mouse and
 * touch events pass through BeginFrame. RecordingRouter stores what it receives, and the
 * parameterized test compares that with the full list expected for each frame, so an extra,
 * missing or reordered event fails. The later tests cover the drag threshold's limits, the UI
 * query and its choice of pointer id, and routers attached or removed while input is under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputTestEvents.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"

namespace engine {
namespace {

using namespace input_test;
using Kind = PointerEventKind;

// Stands in for the UI: pointersOverUI sets the answers in advance, while asked and received
// record the queries and events in order of arrival.
class RecordingRouter : public PointerRouter {
public:
    bool IsPointerOverUI(int pointerId) const override {
        // Records the id Input really passed on, which can differ from the one the test asked
        // about. The list is mutable because this query is const.
        asked.push_back(pointerId);
        return std::ranges::find(pointersOverUI, pointerId) != pointersOverUI.end();
    }
    void Route(const PointerEvent& event) override { received.push_back(event); }

    std::vector<int> pointersOverUI;
    mutable std::vector<int> asked;
    std::vector<PointerEvent> received;
};

// The defaults describe the common case, a pointer that did not move in the frame and was not
// canceled, so expectations spell out a delta only where there is movement.
PointerEvent Event(int pointer, Kind kind, Vector2 position, Vector2 delta = {0, 0},
                   bool canceled = false) {
    return {.pointerId = pointer,
            .kind = kind,
            .position = position,
            .delta = delta,
            .canceled = canceled};
}

constexpr int kMouse = kMousePointerId;

// An empty routed list is a real expectation: nothing may be sent in that frame.
struct RoutingFrame {
    std::vector<RawInputEvent> events;
    std::vector<PointerEvent> routed;
};

struct RoutingCase {
    std::string name;
    float dragThreshold;
    std::vector<RoutingFrame> frames;
};

std::vector<RoutingCase> RoutingCases() {
    // Distance is measured from the press, not summed along the path. With threshold 10, a press
    // at (0, 0) followed by a move to (6, 8) is exactly 10 away and starts a drag, while moves to
    // (9, 0) and then (0, 9) never get further than 9 away and start none. Once begun, a drag goes
    // on even if the pointer returns near its start. Within a frame the order is Move, BeginDrag,
    // Drag, EndDrag, Up, and Drag is sent only when the pointer moved. Delta covers the whole
    // frame, so a release at (25, 0) after (20, 0) gives each of its events (5, 0).
    return {
        {"mouse drag past the threshold",
         10,
         {
             {{MouseMove(100, 100)}, {Event(kMouse, Kind::Move, {100, 100}, {100, 100})}},
             {{MouseDown(100, 100)}, {Event(kMouse, Kind::Down, {100, 100})}},
             {{MouseMove(104, 100)}, {Event(kMouse, Kind::Move, {104, 100}, {4, 0})}},
             {{MouseMove(112, 100)},
              {Event(kMouse, Kind::Move, {112, 100}, {8, 0}),
               Event(kMouse, Kind::BeginDrag, {112, 100}, {8, 0}),
               Event(kMouse, Kind::Drag, {112, 100}, {8, 0})}},
             {{}, {}},
             {{MouseMove(120, 100)},
              {Event(kMouse, Kind::Move, {120, 100}, {8, 0}),
               Event(kMouse, Kind::Drag, {120, 100}, {8, 0})}},
             {{MouseUp(120, 100)},
              {Event(kMouse, Kind::EndDrag, {120, 100}), Event(kMouse, Kind::Up, {120, 100})}},
             {{}, {}},
         }},
        {"exactly the threshold starts a drag",
         10,
         {
             {{MouseDown(0, 0)}, {Event(kMouse, Kind::Down, {0, 0})}},
             {{MouseMove(6, 8)},
              {Event(kMouse, Kind::Move, {6, 8}, {6, 8}),
               Event(kMouse, Kind::BeginDrag, {6, 8}, {6, 8}),
               Event(kMouse, Kind::Drag, {6, 8}, {6, 8})}},
         }},
        {"a press that stays inside the threshold never drags",
         10,
         {
             {{MouseDown(0, 0)}, {Event(kMouse, Kind::Down, {0, 0})}},
             {{MouseMove(9, 0)}, {Event(kMouse, Kind::Move, {9, 0}, {9, 0})}},
             {{MouseMove(0, 9)}, {Event(kMouse, Kind::Move, {0, 9}, {-9, 9})}},
             {{MouseUp(0, 9)}, {Event(kMouse, Kind::Up, {0, 9})}},
         }},
        {"the threshold can be raised",
         30,
         {
             {{MouseDown(0, 0)}, {Event(kMouse, Kind::Down, {0, 0})}},
             {{MouseMove(20, 0)}, {Event(kMouse, Kind::Move, {20, 0}, {20, 0})}},
             {{MouseMove(30, 0)},
              {Event(kMouse, Kind::Move, {30, 0}, {10, 0}),
               Event(kMouse, Kind::BeginDrag, {30, 0}, {10, 0}),
               Event(kMouse, Kind::Drag, {30, 0}, {10, 0})}},
         }},
        {"a drag that comes back near its start keeps dragging",
         10,
         {
             {{MouseDown(0, 0)}, {Event(kMouse, Kind::Down, {0, 0})}},
             {{MouseMove(20, 0)},
              {Event(kMouse, Kind::Move, {20, 0}, {20, 0}),
               Event(kMouse, Kind::BeginDrag, {20, 0}, {20, 0}),
               Event(kMouse, Kind::Drag, {20, 0}, {20, 0})}},
             {{MouseMove(1, 0)},
              {Event(kMouse, Kind::Move, {1, 0}, {-19, 0}),
               Event(kMouse, Kind::Drag, {1, 0}, {-19, 0})}},
         }},
        {"movement in the release frame is dragged before the drag ends",
         10,
         {
             {{MouseDown(0, 0)}, {Event(kMouse, Kind::Down, {0, 0})}},
             {{MouseMove(20, 0)},
              {Event(kMouse, Kind::Move, {20, 0}, {20, 0}),
               Event(kMouse, Kind::BeginDrag, {20, 0}, {20, 0}),
               Event(kMouse, Kind::Drag, {20, 0}, {20, 0})}},
             {{MouseUp(25, 0)},
              {Event(kMouse, Kind::Move, {25, 0}, {5, 0}),
               Event(kMouse, Kind::Drag, {25, 0}, {5, 0}),
               Event(kMouse, Kind::EndDrag, {25, 0}, {5, 0}),
               Event(kMouse, Kind::Up, {25, 0}, {5, 0})}},
         }},
        {"a mouse click within one frame",
         10,
         {
             {{MouseDown(5, 5), MouseUp(5, 5)},
              {Event(kMouse, Kind::Move, {5, 5}, {5, 5}),
               Event(kMouse, Kind::Down, {5, 5}, {5, 5})}},
             {{}, {Event(kMouse, Kind::Up, {5, 5})}},
         }},
        {"hovering sends moves only",
         10,
         {
             {{MouseMove(50, 50)}, {Event(kMouse, Kind::Move, {50, 50}, {50, 50})}},
             {{MouseMove(80, 50)}, {Event(kMouse, Kind::Move, {80, 50}, {30, 0})}},
         }},
        {"other mouse buttons are not pointer presses",
         10,
         {
             {{MouseDown(0, 0, 1)}, {}},
             {{MouseMove(40, 0)}, {Event(kMouse, Kind::Move, {40, 0}, {40, 0})}},
             {{MouseUp(40, 0, 1)}, {}},
         }},
        {"a touch is its own pointer, never the mouse's",
         10,
         {
             {{FingerDown(3, 10, 10)}, {Event(3, Kind::Down, {10, 10})}},
             {{FingerMove(3, 10, 25)},
              {Event(3, Kind::Move, {10, 25}, {0, 15}),
               Event(3, Kind::BeginDrag, {10, 25}, {0, 15}),
               Event(3, Kind::Drag, {10, 25}, {0, 15})}},
             {{FingerUp(3, 10, 25)},
              {Event(3, Kind::EndDrag, {10, 25}), Event(3, Kind::Up, {10, 25})}},
         }},
        {"a canceled touch ends its drag canceled",
         10,
         {
             {{FingerDown(0, 0, 0)}, {Event(0, Kind::Down, {0, 0})}},
             {{FingerMove(0, 0, 50)},
              {Event(0, Kind::Move, {0, 50}, {0, 50}), Event(0, Kind::BeginDrag, {0, 50}, {0, 50}),
               Event(0, Kind::Drag, {0, 50}, {0, 50})}},
             {{FingerCancel(0, 0, 50)},
              {Event(0, Kind::EndDrag, {0, 50}, {0, 0}, true),
               Event(0, Kind::Up, {0, 50}, {0, 0}, true)}},
         }},
        {"two fingers drag independently, in the order they went down",
         10,
         {
             {{FingerDown(1, 0, 0), FingerDown(0, 100, 0)},
              {Event(1, Kind::Down, {0, 0}), Event(0, Kind::Down, {100, 0})}},
             {{FingerMove(0, 100, 5), FingerMove(1, 0, 12)},
              {Event(1, Kind::Move, {0, 12}, {0, 12}), Event(1, Kind::BeginDrag, {0, 12}, {0, 12}),
               Event(1, Kind::Drag, {0, 12}, {0, 12}), Event(0, Kind::Move, {100, 5}, {0, 5})}},
             {{FingerUp(0, 100, 5), FingerUp(1, 0, 12)},
              {Event(1, Kind::EndDrag, {0, 12}), Event(1, Kind::Up, {0, 12}),
               Event(0, Kind::Up, {100, 5})}},
         }},
        {"the mouse comes before the touches",
         10,
         {
             {{FingerDown(0, 1, 1), MouseDown(2, 2)},
              {Event(kMouse, Kind::Move, {2, 2}, {2, 2}), Event(kMouse, Kind::Down, {2, 2}, {2, 2}),
               Event(0, Kind::Down, {1, 1})}},
         }},
    };
}

// One test per sequence. Pointers are reported mouse first, then fingers in the order they went
// down, whatever order their events were queued in.
class PointerRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(PointerRoutingTest, RoutedEventsPerFrame) {
    const RoutingCase& test = GetParam();
    Input input;
    RecordingRouter router;
    // Input is given the router's address, so the router has to stay alive while frames run.
    input.SetPointerRouter(&router);
    // Set before the first frame so that each press in the case is judged by this threshold.
    input.SetDragThreshold(test.dragThreshold);
    for (std::size_t frame = 0; frame < test.frames.size(); ++frame) {
        // Cleared before the frame runs, so the comparison sees this frame's events alone.
        router.received.clear();
        RunFrame(input, test.frames[frame].events);
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(router.received, test.frames[frame].routed);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PointerRoutingTest, ::testing::ValuesIn(RoutingCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(PointerRouting, DefaultThresholdIsTenPixelsAndNegativeCountsAsZero) {
    Input input;
    EXPECT_EQ(input.dragThreshold(), 10.0f);
    // A negative threshold is stored as 0 rather than refused, which would have left the 10 in
    // place.
    input.SetDragThreshold(-5.0f);
    EXPECT_EQ(input.dragThreshold(), 0.0f);
}

TEST(PointerRouting, WithoutARouterNothingIsOverUI) {
    Input input;
    // The query has to work with no router attached, both with its default id and with a finger
    // id.
    EXPECT_EQ(input.pointerRouter(), nullptr);
    EXPECT_FALSE(input.IsPointerOverUI());
    EXPECT_FALSE(input.IsPointerOverUI(2));
}

TEST(PointerRouting, IsPointerOverUIAsksTheRouter) {
    Input input;
    RecordingRouter router;
    // One id is the mouse and one a finger, so both the default argument and an explicit id can
    // get a true answer.
    router.pointersOverUI = {kMouse, 4};
    input.SetPointerRouter(&router);
    EXPECT_TRUE(input.IsPointerOverUI());
    EXPECT_TRUE(input.IsPointerOverUI(4));
    EXPECT_FALSE(input.IsPointerOverUI(5));
    // With no finger down, ids go to the router unchanged, and leaving out the argument asks about
    // the mouse.
    EXPECT_EQ(router.asked, (std::vector<int>{kMouse, 4, 5}));
}

TEST(PointerRouting, TheMouseIdStandsForThePrimaryFingerWhileItIsDown) {
    Input input;
    RecordingRouter router;
    // Only finger 7 is over the UI, so a true answer to the query without an id shows that the
    // mouse id was replaced by the finger's.
    router.pointersOverUI = {7};
    input.SetPointerRouter(&router);
    // Finger 7 goes down first and becomes primary; finger 8 must not be asked about.
    RunFrame(input, {FingerDown(7, 1, 1), FingerDown(8, 2, 2)});
    EXPECT_TRUE(input.IsPointerOverUI());
    // The finger still stands in for the mouse during the frame in which it lifts, so UI code
    // handling that release gets an answer for the right pointer.
    RunFrame(input, {FingerUp(7, 1, 1)});
    EXPECT_TRUE(input.IsPointerOverUI());
    // One frame later the substitution ends and the query asks about the mouse itself, which is
    // not over the UI here.
    RunFrame(input, {});
    EXPECT_FALSE(input.IsPointerOverUI());
    EXPECT_EQ(router.asked, (std::vector<int>{7, 7, kMouse}));
}

TEST(PointerRouting, ARouterSetDuringADragSeesTheDragGoOn) {
    Input input;
    RunFrame(input, {MouseDown(0, 0)});
    // Moving 30 pixels passes the default threshold of 10, so the drag begins while no router is
    // attached.
    RunFrame(input, {MouseMove(30, 0)});
    RecordingRouter router;
    input.SetPointerRouter(&router);
    // Drag state is kept by Input, not by the router. The new router therefore gets Move and Drag
    // but no BeginDrag, and must cope with a drag whose start it never saw.
    RunFrame(input, {MouseMove(40, 0)});
    RunFrame(input, {MouseUp(40, 0)});
    EXPECT_EQ(router.received, (std::vector<PointerEvent>{
                                   Event(kMouse, Kind::Move, {40, 0}, {10, 0}),
                                   Event(kMouse, Kind::Drag, {40, 0}, {10, 0}),
                                   Event(kMouse, Kind::EndDrag, {40, 0}),
                                   Event(kMouse, Kind::Up, {40, 0}),
                               }));
}

TEST(PointerRouting, ARouterThatUnsetsItselfGetsNothingMore) {
    // Detaches itself from inside Route, which changes Input's router while Input is still sending
    // the frame's events.
    class LeavingRouter : public RecordingRouter {
    public:
        explicit LeavingRouter(Input& input) : input_(input) {}
        void Route(const PointerEvent& event) override {
            // Recorded before detaching, so the count includes the event that triggered it.
            RecordingRouter::Route(event);
            input_.SetPointerRouter(nullptr);
        }

    private:
        Input& input_;
    };
    Input input;
    LeavingRouter router(input);
    input.SetPointerRouter(&router);
    // These two events would produce a Move and then a Down, as in the click case above.
    RunFrame(input, {MouseMove(5, 5), MouseDown(5, 5)});
    // Only the Move arrives: the router is looked up again for each event, not once per frame.
    EXPECT_EQ(router.received.size(), 1u);
    EXPECT_EQ(input.pointerRouter(), nullptr);
}

}  // namespace
}  // namespace engine
