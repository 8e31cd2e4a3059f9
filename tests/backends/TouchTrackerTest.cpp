/*
 * Plays scripted finger events into a TouchTracker and compares the touches it reports frame by
 * frame. For each frame the test applies that frame's events, calls frame once and checks finger,
 * phase, position and movement. The tracker reports a finger at most once per frame, so several
 * events between two frames are merged, or held back for the next frame when one phase cannot show
 * them. The scripts are data, so a new sequence needs only another Case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/TouchTracker.h"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::TouchTracker;

// CancelAll concerns every finger, so it leaves finger and at unused.
struct Event {
    enum Kind { Down, Move, Up, CancelAll } kind;
    int finger = 0;
    glm::vec2 at{0.0f};
};

struct Seen {
    int finger;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

struct Case {
    // Becomes part of the test's name, so GoogleTest needs it to be unique and made of letters,
    // digits or underscores.
    std::string name;
    std::vector<std::vector<Event>> eventsBeforeFrame;  // one list per frame
    // Its length sets how many frames are run. It may be longer than the list of events: the tap
    // has events before the first frame only, but is watched for three.
    std::vector<std::vector<Seen>> touchesOfFrame;
};

void apply(TouchTracker& tracker, const Event& e) {
    switch (e.kind) {
        case Event::Down:
            tracker.down(e.finger, e.at);
            break;
        case Event::Move:
            tracker.move(e.finger, e.at);
            break;
        case Event::Up:
            tracker.up(e.finger, e.at);
            break;
        case Event::CancelAll:
            tracker.cancelAll();
            break;
    }
}

class TouchTrackerCases : public testing::TestWithParam<Case> {};

TEST_P(TouchTrackerCases, ReportsEachFingerOncePerFrame) {
    const Case& c = GetParam();
    TouchTracker tracker;
    for (std::size_t frame = 0; frame < c.touchesOfFrame.size(); ++frame) {
        if (frame < c.eventsBeforeFrame.size()) {
            for (const Event& e : c.eventsBeforeFrame[frame]) {
                apply(tracker, e);
            }
        }
        const std::vector<Touch> touches = tracker.frame();
        const std::vector<Seen>& expected = c.touchesOfFrame[frame];
        // Stops the test on a wrong count, since the loop below reads touches by the index of the
        // expected ones. The order counts too: finger 2 comes down before finger 1 in one case,
        // yet 1 is expected first.
        ASSERT_EQ(touches.size(), expected.size()) << "frame " << frame;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", touch " + std::to_string(i));
            EXPECT_EQ(touches[i].fingerId, expected[i].finger);
            EXPECT_EQ(touches[i].phase, expected[i].phase);
            EXPECT_EQ(touches[i].position, expected[i].position);
            EXPECT_EQ(touches[i].deltaPosition, expected[i].delta);
        }
    }
    // Each script lifts or cancels the fingers it puts down, so the tracker must have forgotten
    // them once their last phase was reported.
    EXPECT_TRUE(tracker.empty());
}

const glm::vec2 kZero(0.0f);

// Moves to (5, 0) and (12, 3) in one frame give a single Moved with a delta of (12, 3), and a lift
// at (20, 3) gives Ended with (8, 0). Began always has a zero delta here: a move to (4, 0) in the
// same frame shows as Moved one frame later.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchTrackerCases,
    testing::Values(
        Case{"TapWithinOneFrameIsSeenDownThenUp",
             {{{Event::Down, 1, {10, 10}}, {Event::Up, 1, {10, 10}}}},
             {{{1, TouchPhase::Began, {10, 10}, kZero}}, {{1, TouchPhase::Ended, {10, 10}, kZero}}, {}}},
        Case{"MovesBetweenFramesAddUp",
             {{{Event::Down, 1, {0, 0}}},
              {{Event::Move, 1, {5, 0}}, {Event::Move, 1, {12, 3}}},
              {},
              {{Event::Up, 1, {20, 3}}}},
             {{{1, TouchPhase::Began, {0, 0}, kZero}},
              {{1, TouchPhase::Moved, {12, 3}, {12, 3}}},
              {{1, TouchPhase::Stationary, {12, 3}, kZero}},
              {{1, TouchPhase::Ended, {20, 3}, {8, 0}}}}},
        Case{"MovementInTheFirstFrameShowsInTheNext",
             {{{Event::Down, 1, {0, 0}}, {Event::Move, 1, {4, 0}}}, {}, {{Event::Up, 1, {4, 0}}}},
             {{{1, TouchPhase::Began, {0, 0}, kZero}},
              {{1, TouchPhase::Moved, {4, 0}, {4, 0}}},
              {{1, TouchPhase::Ended, {4, 0}, kZero}}}},
        Case{"FingersAreKeptApart",
             {{{Event::Down, 2, {100, 0}}, {Event::Down, 1, {0, 0}}},
              {{Event::Move, 2, {90, 0}}, {Event::Up, 1, {0, 0}}},
              {{Event::Up, 2, {90, 0}}}},
             {{{1, TouchPhase::Began, {0, 0}, kZero}, {2, TouchPhase::Began, {100, 0}, kZero}},
              {{1, TouchPhase::Ended, {0, 0}, kZero}, {2, TouchPhase::Moved, {90, 0}, {-10, 0}}},
              {{2, TouchPhase::Ended, {90, 0}, kZero}}}},
        Case{"EventsOfAFingerThatIsNotDownAreIgnored",
             {{{Event::Move, 3, {5, 5}}, {Event::Up, 3, {5, 5}}}},
             {{}}},
        Case{"MovesAfterTheLiftAreIgnored",
             {{{Event::Down, 1, {0, 0}}}, {{Event::Up, 1, {3, 0}}, {Event::Move, 1, {50, 0}}}},
             {{{1, TouchPhase::Began, {0, 0}, kZero}}, {{1, TouchPhase::Ended, {3, 0}, {3, 0}}}}},
        Case{"CancellingEndsEveryFingerAsCancelled",
             {{{Event::Down, 1, {0, 0}}}, {{Event::Move, 1, {2, 0}}, {Event::CancelAll}}},
             {{{1, TouchPhase::Began, {0, 0}, kZero}}, {{1, TouchPhase::Canceled, {2, 0}, {2, 0}}}}},
        Case{"ComingDownAgainWithoutALiftStartsAfresh",
             {{{Event::Down, 1, {0, 0}}}, {{Event::Down, 1, {50, 50}}}, {{Event::Up, 1, {50, 50}}}},
             {{{1, TouchPhase::Began, {0, 0}, kZero}},
              {{1, TouchPhase::Began, {50, 50}, kZero}},
              {{1, TouchPhase::Ended, {50, 50}, kZero}}}}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
