#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "FlowRoom.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/Animator.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using flow_testing::FlowRoom;
using flow_testing::kDt;

namespace {

constexpr double kFrameSlack = 1e-4;

// When, after a send, each stage of the sending sequence first showed.
struct SendTimes {
    std::optional<double> handedToBoard;  // the board's Boxolas ran: its flight started
    std::optional<double> checkBarBack;   // idcheck on again
    std::optional<double> nextSendAllowed;
};

SendTimes watchSend(FlowRoom& room, double sentAt, float seconds,
                    const std::function<void(double)>& during = {}) {
    SendTimes times;
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        room.step();
        const double t = room.now() - sentAt;
        if (during) {
            during(t);
        }
        if (!times.handedToBoard && room.board()->send) {
            times.handedToBoard = t;
        }
        if (!times.checkBarBack && room.controller().idcheck) {
            times.checkBarBack = t;
        }
        if (!times.nextSendAllowed && room.controller().boxagain) {
            times.nextSendAllowed = t;
        }
    }
    return times;
}

void expectPacing(const SendTimes& times) {
    ASSERT_TRUE(times.handedToBoard && times.checkBarBack && times.nextSendAllowed);
    EXPECT_NEAR(*times.handedToBoard, 0.04, kFrameSlack);
    EXPECT_NEAR(*times.checkBarBack, 0.34, kFrameSlack);
    EXPECT_NEAR(*times.nextSendAllowed, 0.44, kFrameSlack);
}

TEST(GameControllerSend, HandsThePieceOverAfter40msAndRearmsAfter340And440ms) {
    FlowRoom room;
    room.open();
    room.pieceEntersBar(room.board()->turn);

    const double sentAt = room.now();
    room.controller().Boxolas();
    // The check bar is frozen and further sends refused at once; the board has not been told yet.
    EXPECT_FALSE(room.controller().idcheck);
    EXPECT_FALSE(room.controller().boxagain);
    EXPECT_FALSE(room.board()->send);
    EXPECT_TRUE(room.controller().boxdirector->isPlaying());
    EXPECT_TRUE(room.controller().kalapacs->isPlaying());

    expectPacing(watchSend(room, sentAt, 0.6f));
    EXPECT_EQ(room.board()->turn, 1);
}

TEST(GameControllerSend, ASecondGestureWhileASendRunsIsIgnored) {
    FlowRoom room;
    room.open();
    room.pieceEntersBar(room.board()->turn);
    const double sentAt = room.now();
    room.controller().Boxolas();

    bool secondSent = false;
    double hammerAtSecond = 0.0;
    const SendTimes times = watchSend(room, sentAt, 0.6f, [&](double t) {
        if (!secondSent && t >= 0.2 - kFrameSlack) {
            secondSent = true;
            room.bar().savbe = true;  // another piece stands in the bar
            room.controller().Boxolas();
            hammerAtSecond = room.controller().kalapacs->time();
        }
    });
    // Had the second started a send, it would have restarted the hammer and pushed the re-arming on.
    expectPacing(times);
    EXPECT_GT(hammerAtSecond, 0.15);
    EXPECT_EQ(room.board()->turn, 1);
}

TEST(GameControllerSend, RefusedWhileTheMenuIsOpenWithoutABoardOrWithAnEmptyBar) {
    struct Case {
        const char* why;
        std::function<void(FlowRoom&)> arrange;
        bool saysWhy;  // only the open menu hides the ring from someone sending by key or console
    };
    const Case cases[] = {
        {"menu open", [](FlowRoom& r) { r.controller().knotmenuopen = true; }, true},
        {"empty check bar",
         [](FlowRoom& r) {
             r.bar().savbe = false;
             r.board()->ellenorzosavAktiv = false;
         },
         false},
        {"no board",
         [](FlowRoom& r) {
             r.engine().destroy(*r.engine().findWithTag("newToy"));
             r.step();
             r.bar().savbe = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FlowRoom room;
        room.open();
        room.pieceEntersBar(room.board()->turn);
        c.arrange(room);
        room.engine().log().take();

        room.controller().Boxolas();
        const std::vector<engine::LogLine> lines = room.engine().log().take();
        const bool saidWhy = std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
            return l.text.find("menu is open") != std::string::npos;
        });
        EXPECT_EQ(saidWhy, c.saysWhy);
        EXPECT_TRUE(room.controller().boxagain);
        EXPECT_TRUE(room.controller().idcheck);
        EXPECT_FALSE(room.controller().boxdirector->isPlaying());
        room.stepFor(0.5f);
        EXPECT_FALSE(room.controller().TimeStart);
        EXPECT_EQ(room.controller()._time, 0.0f);
        if (room.board()) {
            EXPECT_EQ(room.board()->turn, 0);
            EXPECT_FALSE(room.board()->send);
        }
    }
}

TEST(GameControllerClock, ShowsZeroUntilTheFirstSendRightOrWrongThenRuns) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right piece" : "wrong piece");
        FlowRoom room;
        room.open();
        room.stepFor(0.5f);
        EXPECT_EQ(room.controller()._time, 0.0f);
        EXPECT_EQ(room.controller().timeTextString, "00");
        EXPECT_EQ(room.controller().timeText->text(), "00");

        room.pieceEntersBar(right ? 0 : 2);
        room.controller().Boxolas();
        room.stepFor(1.0f);
        // The board starts the clock with the send it judges, 0.04 s after the gesture; from the next
        // frame step on the clock counts.
        EXPECT_TRUE(room.controller().TimeStart);
        EXPECT_NEAR(room.controller()._time, 0.96f, 1e-4f);

        // The menu only refuses sends; the clock goes on behind it.
        room.controller().knotmenuopen = true;
        room.stepFor(1.0f);
        EXPECT_NEAR(room.controller()._time, 1.96f, 1e-4f);
        EXPECT_EQ(room.controller().timeTextString, "01");
        EXPECT_EQ(room.controller().timeText->text(), "01");
    }
}

TEST(GameControllerReports, TurnDoneFinishesOnlyFromTheLastTurnOn) {
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& [turn, finishes] : cases) {
        SCOPED_TRACE(turn);
        FlowRoom room;
        room.open();
        ASSERT_EQ(room.controller().maxTurn, 2);
        room.controller().TimeStart = true;
        const int boardTurn = room.board()->turn;

        room.controller().TurnisDone(turn);
        EXPECT_EQ(room.board()->turn, finishes ? boardTurn + 1 : boardTurn);
        EXPECT_EQ(room.controller().TimeStart, !finishes);
        EXPECT_EQ(room.engine().prefs().getString("tinykirakva"), finishes ? "kirakva" : "");
    }
}

TEST(GameControllerReports, AFittedPiecePreparesTheNextTurnUnlessItWasTheLast) {
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& [fitted, prepares] : cases) {
        SCOPED_TRACE(fitted);
        FlowRoom room;
        room.open();
        ContainerController& board = *room.board();
        board.turn = fitted + 1;  // the board advanced at the send
        engine::Renderer* highlightBefore = board.actualMeshColor.get();

        room.controller().AnimationIsDone(fitted);
        if (prepares) {
            EXPECT_EQ(room.clipsPlayed(), std::vector<int>{6});
            EXPECT_EQ(board.actualMeshColor.get(), board.mrend[static_cast<std::size_t>(fitted + 1)].get());
        } else {
            EXPECT_TRUE(room.clipsPlayed().empty());
            EXPECT_EQ(board.actualMeshColor.get(), highlightBefore);
        }
    }
}

TEST(GameControllerReports, EachFaultPlaysOneOfTheThreeFaultSoundsAndClearsInCenter) {
    FlowRoom room;
    room.open();
    room.controller().TimeStart = true;
    std::set<int> heard;
    for (int i = 0; i < 60; ++i) {
        room.board()->inCenter = true;
        room.controller().Fault();
        const std::vector<int> clips = room.clipsPlayed();
        ASSERT_EQ(clips.size(), static_cast<std::size_t>(i + 1));
        EXPECT_GE(clips.back(), 3);
        EXPECT_LE(clips.back(), 5);
        heard.insert(clips.back());
        EXPECT_FALSE(room.board()->inCenter);
    }
    EXPECT_EQ(heard, (std::set<int>{3, 4, 5}));
    EXPECT_TRUE(room.controller().TimeStart);  // a fault costs no time of its own
}

TEST(GameControllerFinish, TheLastSendStopsTheClockAndRunsEveryStep) {
    FlowRoom room;
    room.open();
    GameController& gc = room.controller();
    room.sendRightPiece();
    room.sendRightPiece();
    ASSERT_TRUE(gc.tutorial);

    room.pieceEntersBar(2);
    room.controller().Boxolas();
    EXPECT_FALSE(gc.tutorial);  // the last piece is on its way
    room.step(4);               // 0.04 s: the board judges the piece and reports the last turn

    const std::vector<int> clips = room.clipsPlayed();
    ASSERT_FALSE(clips.empty());
    EXPECT_TRUE(clips.back() == 0 || clips.back() == 1);
    EXPECT_EQ(room.board()->turn, gc.maxTurn + 2);  // one from the finish, one from the board
    EXPECT_TRUE(gc.cameraController->isPlaying());
    EXPECT_EQ(gc.cameraController->timeline(), gc.anim[1]);
    EXPECT_EQ(room.engine().prefs().getString("tinykirakva"), "kirakva");
    EXPECT_TRUE(gc.freeLook);
    EXPECT_FALSE(gc.TimeStart);
    EXPECT_FALSE(gc.takaroanim->getBool("takarobe"));
    EXPECT_TRUE(gc.takaroanim->getBool("takaroki"));
    EXPECT_EQ(room.object("Canvas/Tutorial"), nullptr);

    // The last piece is still in the air; its landing adds no time and plays no fitted sound.
    const float stoppedAt = gc._time;
    EXPECT_TRUE(room.board()->szetszortJatekdarabok[2]->activeSelf());
    room.stepFor(0.5f);
    EXPECT_FALSE(room.board()->szetszortJatekdarabok[2]->activeSelf());
    EXPECT_EQ(gc._time, stoppedAt);
    EXPECT_GT(stoppedAt, 0.0f);
    EXPECT_EQ(room.clipsPlayed().size(), clips.size());
}

TEST(GameControllerFinish, AMissingEntryStopsTheFinishWhereItIsMet) {
    // Which steps ran before a set-up gap shows the order: sound, turn, camera, board, clock.
    struct Case {
        const char* gap;
        std::function<void(GameController&)> make;
        bool soundAndTurn;
    };
    const Case cases[] = {
        {"no sounds", [](GameController& gc) { gc.audio_clips.clear(); }, false},
        {"no camera timeline", [](GameController& gc) { gc.anim.resize(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        FlowRoom room;
        room.open();
        GameController& gc = room.controller();
        gc.TimeStart = true;
        c.make(gc);
        room.errors();

        gc.TurnisDone(gc.maxTurn);
        EXPECT_EQ(room.board()->turn, c.soundAndTurn ? 1 : 0);
        EXPECT_EQ(room.clipsPlayed().size(), c.soundAndTurn ? 1u : 0u);
        EXPECT_EQ(room.engine().prefs().getString("tinykirakva"), "");
        EXPECT_TRUE(gc.TimeStart);
        EXPECT_EQ(room.errors().size(), 1u);
        room.step();
        EXPECT_NE(room.object("Canvas/Tutorial"), nullptr);
    }
}

TEST(GameControllerRestart, StoresNotAssembledAndBuildsAFreshToy) {
    // Also for a toy that was never finished: the mark is written all the same.
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished toy" : "toy in play");
        FlowRoom room;
        room.open();
        room.sendRightPiece();
        if (finished) {
            room.sendRightPiece();
            room.sendRightPiece();
            ASSERT_EQ(room.engine().prefs().getString("tinykirakva"), "kirakva");
        } else {
            ASSERT_TRUE(room.controller().TimeStart);
        }
        ContainerController* old = room.board();
        room.engine().prefs().setString("tinyosztalyzat", "gold");

        room.controller().Restart();
        EXPECT_EQ(room.engine().prefs().getString("tinykirakva"), "nincskirakva");
        EXPECT_FALSE(room.controller().TimeStart);
        room.step(2);

        ASSERT_EQ(room.toyCount(), 1);
        ContainerController* fresh = room.board();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(fresh->turn, 0);
        EXPECT_TRUE(fresh->szetosztasFinish);  // a new puzzle, not the assembled display
        EXPECT_EQ(room.controller()._time, 0.0f);
        EXPECT_TRUE(room.menu().loadpossible);
        // The new attempt takes the toy's limits and stored grade.
        EXPECT_EQ(room.controller().osztalyzat, "gold");
        EXPECT_EQ(room.controller().bronzeTime, 10.0f);
        EXPECT_EQ(room.controller().silverTime, 6.0f);
        EXPECT_EQ(room.controller().goldTime, 4.0f);
        room.stepFor(0.5f);
        EXPECT_EQ(room.controller()._time, 0.0f);  // stopped until the new first send
    }
}

TEST(GameControllerRestart, ASendUnderWayDoesNotReachTheFreshToy) {
    FlowRoom room;
    room.open();
    room.pieceEntersBar(room.board()->turn);
    room.controller().Boxolas();
    room.step();  // 0.01 s: the board has not been handed the piece yet
    room.controller().Restart();
    room.step();
    ContainerController* fresh = room.board();
    ASSERT_NE(fresh, nullptr);
    // The fresh check bar reports its piece at once, and the old send never lands on it.
    room.pieceEntersBar(1);
    EXPECT_EQ(fresh->id, 1);
    room.stepFor(0.5f);
    EXPECT_EQ(fresh->turn, 0);
    EXPECT_FALSE(fresh->firstTouch);
    EXPECT_FALSE(room.controller().TimeStart);
    EXPECT_TRUE(room.controller().boxagain);
}

TEST(GameControllerRestart, ASendInTheFrameOfTheRestartNeverActsOnTheFreshToy) {
    // Either order within one frame: the old toy is still there until the frame ends, but a send made
    // on it must neither start the fresh toy's clock nor fit a piece the fresh bar never held.
    for (const bool sendFirst : {true, false}) {
        SCOPED_TRACE(sendFirst ? "send, then restart" : "restart, then send");
        FlowRoom room;
        room.open();
        room.pieceEntersBar(room.board()->turn);
        if (sendFirst) {
            room.controller().Boxolas();
            room.controller().Restart();
        } else {
            room.controller().Restart();
            room.controller().Boxolas();
        }
        room.step();
        ContainerController* fresh = room.board();
        ASSERT_NE(fresh, nullptr);
        // The fresh ring brings a wrong piece into the bar before the old send would hand its over.
        room.pieceEntersBar(2);
        room.stepFor(0.6f);
        EXPECT_EQ(fresh->turn, 0);
        EXPECT_FALSE(fresh->firstTouch);
        EXPECT_FALSE(room.controller().TimeStart);
        EXPECT_EQ(room.controller()._time, 0.0f);
        EXPECT_TRUE(room.controller().boxagain);
        EXPECT_TRUE(room.controller().idcheck);
    }
}

TEST(GameControllerStart, SetsUpTheControlsAndKeepsHintsOnlyOnAFirstStart) {
    for (const bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "later start");
        FlowRoom room;
        room.open("tiny", firstStart);
        GameController& gc = room.controller();
        EXPECT_EQ(gc.tutorial, firstStart);
        EXPECT_EQ(room.object("Canvas/Tutorial") != nullptr, firstStart);
        EXPECT_FALSE(room.object("Canvas/Boxbutton")->activeSelf());
        EXPECT_TRUE(room.object("Canvas/Exit")->activeSelf());
        EXPECT_TRUE(gc.idcheck);
        EXPECT_TRUE(gc.takaroanim->getBool("takarobe"));
        EXPECT_FALSE(gc.takaroanim->getBool("takaroki"));
    }
}

TEST(GameControllerStart, HintsFollowThePieceInTheBar) {
    FlowRoom room;
    room.open();
    engine::Object* rotate = room.object("Canvas/Tutorial/Rotate");
    engine::Object* swipe = room.object("Canvas/Tutorial/Swipe");

    room.pieceEntersBar(1);  // the wrong piece: turn the ring
    EXPECT_TRUE(rotate->activeSelf());
    EXPECT_FALSE(swipe->activeSelf());
    room.pieceEntersBar(0);  // the right piece: send it
    EXPECT_FALSE(rotate->activeSelf());
    EXPECT_TRUE(swipe->activeSelf());
}

TEST(GameControllerStart, TheExitControlQuitsTheApp) {
    FlowRoom room;
    room.open();
    room.object("Canvas/Exit")->getComponent<engine::Button>()->onClick().invoke();
    room.step();
    EXPECT_TRUE(room.engine().quitRequested());
}

}  // namespace
