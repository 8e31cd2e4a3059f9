#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "app/Console.h"
#include "app/GameComponents.h"
#include "support/TestEngine.h"

using engine::Json;

namespace {

// The shipped room and elephant, played only through the console, as a content author or the
// end-to-end script would: turn the ring with drags, send with the controller's operation, read
// the state back with get and prefs.
class ElephantPlaythrough : public ::testing::Test {
  protected:
    ElephantPlaythrough() : console_(*engine_, {}) {
        registerGameComponents(engine_->registry());
        engine_->loadScene("Menu");
        run("step 3");  // the room starts, the menu creates the toy, its board starts
    }

    Json run(const std::string& line) {
        const Json reply = Json::parse(console_.execute(line));
        EXPECT_FALSE(reply.contains("error")) << line << " → " << reply.dump();
        return reply;
    }
    Json board(const std::string& fields) { return run("get elephant ContainerController " + fields); }
    Json controller(const std::string& fields) { return run("get GameController GameController " + fields); }
    std::vector<std::string> soundsPlayed() {
        std::vector<std::string> clips;
        const Json reply = run("get EffectSound AudioSource played");
        for (const Json& play : reply["played"]) {
            clips.push_back(play["clip"]);
        }
        return clips;
    }

    // Turns the ring a slot at a time until the check bar holds a piece that `wanted` accepts (given
    // the piece's index and the turn). A full turn of the ring passes every piece through the bar.
    bool turnUntilInBar(const std::function<bool(int id, int turn)>& wanted) {
        for (int slots = 0; slots <= 12; ++slots) {
            const Json b = board("id turn ellenorzosavAktiv");
            if (b["ellenorzosavAktiv"].get<bool>() && wanted(b["id"], b["turn"])) {
                run("step 1");  // the controller takes the index over in its frame step
                return true;
            }
            run("drag 30 0 10");  // 10 frames × 1/60 s × 6 °/px × 30 px = one slot (30°)
            run("step 2");
        }
        return false;
    }

    void send() { run("call GameController GameController Boxolas"); }

    testing_support::TestEngine engine_{TOYRING_ASSETS, 7};
    Console console_;
};

TEST_F(ElephantPlaythrough, AWrongSendFaultsOnceAndThePieceGoesHome) {
    ASSERT_TRUE(turnUntilInBar([](int id, int turn) { return id != turn; }));
    const int piece = board("id")["id"];
    const std::size_t heardBefore = soundsPlayed().size();

    send();
    run("step 90");

    const std::vector<std::string> heard = soundsPlayed();
    ASSERT_EQ(heard.size(), heardBefore + 1);
    const std::set<std::string> faults = {"sounds/fault_a.wav", "sounds/fault_b.wav", "sounds/fault_c.wav"};
    EXPECT_TRUE(faults.count(heard.back())) << heard.back();

    const Json b = board("turn send szetszortJatekdarabok kezdopontok");
    EXPECT_EQ(b["turn"], 0);
    EXPECT_FALSE(b["send"].get<bool>());
    const std::string path = b["szetszortJatekdarabok"][piece];
    const Json at = run("get " + path + " Object localPosition")["localPosition"];
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(at[axis].get<double>(), b["kezdopontok"][piece][axis].get<double>(), 1e-4);
    }
    EXPECT_TRUE(controller("TimeStart")["TimeStart"].get<bool>());  // a wrong first send starts the clock
}

TEST_F(ElephantPlaythrough, SolvesTheElephant) {
    EXPECT_EQ(controller("_time timeTextString")["timeTextString"], "00");
    // Each of the room's three ways to send gets one piece: the send button, a swipe up, the call.
    const std::function<void()> sends[] = {
        [this] { run("press Canvas/SendButton"); },
        [this] { run("drag 0 40 5"); },
        [this] { send(); },
    };
    for (int piece = 0; piece < 3; ++piece) {
        SCOPED_TRACE(piece);
        ASSERT_TRUE(turnUntilInBar([](int id, int turn) { return id == turn; }));
        sends[piece]();
        run("step 40");
        if (piece < 2) {
            EXPECT_EQ(board("turn")["turn"], piece + 1);
        }
    }

    EXPECT_EQ(board("turn")["turn"], 4);
    const Json c = controller("TimeStart _time");
    EXPECT_FALSE(c["TimeStart"].get<bool>());
    EXPECT_GT(c["_time"].get<double>(), 0.0);
    run("step 30");
    EXPECT_EQ(controller("_time")["_time"], c["_time"]);  // stopped
    EXPECT_EQ(run("prefs")["prefs"]["elephantkirakva"], "kirakva");
}

}  // namespace
