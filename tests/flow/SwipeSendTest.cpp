#include <gtest/gtest.h>

#include "FlowRoom.h"
#include "app/Console.h"
#include "flow/SwipeSend.h"

using flow_testing::FlowRoom;

namespace {

TEST(SwipeSend, AnUpwardSwipeBeyondTheThresholdSendsOncePerGesture) {
    struct Case {
        const char* drag;  // DX DY FRAMES, one finger, as the console plays it
        int sends;
    };
    // The room's threshold is 100 pixels.
    const Case cases[] = {
        {"0 30 5", 1},   // 150 px up
        {"0 30 40", 1},  // a long swipe is still one send
        {"0 10 5", 0},   // too short
        {"0 -30 5", 0},  // downward
        {"40 30 5", 0},  // more sideways than up: a ring turn, not a send
        {"-8 30 5", 1},  // a slightly slanted swipe up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        FlowRoom room;
        room.open();
        room.pieceEntersBar(room.board()->turn);
        Console console(room.engine(), {});
        ASSERT_EQ(console.execute(std::string("dt 0.01")), R"({"ok":true})");

        ASSERT_EQ(console.execute(std::string("drag ") + c.drag), R"({"ok":true})");
        const SwipeSend* swipe = room.object("Swipe")->getComponent<SwipeSend>();
        EXPECT_EQ(swipe->sends, c.sends);
        // A send that went through reached the board, which started the clock.
        room.stepFor(0.1f);
        EXPECT_EQ(room.board()->firstTouch, c.sends > 0);
    }
}

TEST(SwipeSend, TwoGesturesSendTwice) {
    FlowRoom room;
    room.open();
    Console console(room.engine(), {});
    console.execute("drag 0 50 3");
    console.execute("drag 0 50 3");
    EXPECT_EQ(room.object("Swipe")->getComponent<SwipeSend>()->sends, 2);
}

}  // namespace
