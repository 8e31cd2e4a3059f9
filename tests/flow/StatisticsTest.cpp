#include <gtest/gtest.h>

#include "FlowRoom.h"
#include "app/GameComponents.h"
#include "data/ToyStatistics.h"
#include "platform/storage/Preferences.h"

using flow_testing::FlowRoom;

namespace {

void sendWrongPiece(FlowRoom& room) {
    const int turn = room.board()->turn;
    room.pieceEntersBar(turn == 2 ? 0 : 2);
    room.controller().Boxolas();
    room.stepFor(1.0f);
}

void restart(FlowRoom& room) {
    room.controller().Restart();
    room.step(2);
}

ToyStatistics stats(FlowRoom& room) {
    return ToyStatistics::read(room.engine().prefs(), "tiny");
}

void expectCounts(const ToyStatistics& s, int attempts, int finishes, int faults) {
    EXPECT_EQ(s.attempts, attempts);
    EXPECT_EQ(s.finishes, finishes);
    EXPECT_EQ(s.faults, faults);
}

TEST(ToyStatisticsPlay, CountAttemptsFinishesAndFaultsThroughRestartsAndAGameRestart) {
    FlowRoom room;
    room.open();

    // An attempt that only ever sent a wrong piece, then a board that took no send at all.
    sendWrongPiece(room);
    expectCounts(stats(room), 1, 0, 1);
    restart(room);
    restart(room);
    expectCounts(stats(room), 1, 0, 1);

    // A finish with a fault on the way; its time joins the recent ones with the best time.
    room.sendRightPiece();
    sendWrongPiece(room);
    room.sendRightPiece();
    room.sendRightPiece();
    ASSERT_FALSE(room.controller().TimeStart);
    const float first = room.controller()._time;
    ASSERT_GT(first, 0.0f);
    expectCounts(stats(room), 2, 1, 2);
    EXPECT_EQ(stats(room).recent, std::vector<float>{first});

    restart(room);
    room.sendRightPiece();
    room.sendRightPiece();
    room.sendRightPiece();
    const float second = room.controller()._time;
    expectCounts(stats(room), 3, 2, 2);
    EXPECT_EQ(stats(room).recent, (std::vector<float>{first, second}));

    // The next start of the game reads them back from the file.
    room.step();
    room.test().restart();
    registerGameComponents(room.engine().registry());
    room.open("tiny", false);
    expectCounts(stats(room), 3, 2, 2);
    EXPECT_EQ(stats(room).recent, (std::vector<float>{first, second}));
}

}  // namespace
