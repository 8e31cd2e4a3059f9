/*
 * Loads the test room and plays it by hand. The open call must come first, because it fetches the
 * controller through which the menu, bar, board and clips are reached. A send is then a contact
 * written into the flags of bar and board, a call of the controller's Boxolas, and enough frames
 * for the piece to land.
 */
#include "FlowRoom.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

namespace flow_testing {

FlowRoom::FlowRoom(std::uint32_t seed) : GameRoom(FLOW_TEST_ASSETS, seed) {}

void FlowRoom::open(const std::string& toy, bool firstStart) {
    // The toy's name and the save file have to be in place before the scene loads, since its start
    // depends on both.
    engine().prefs().setString("toys", toy);
    if (!firstStart) {
        markLaterStart();
    }
    ASSERT_TRUE(engine().loadScene("Room"));
    controller_ = engine().find<GameController>();
    ASSERT_NE(controller_, nullptr);
    // Frame 1 starts the scene, whose menu creates the toy; frame 2 starts the toy's board.
    step(2);
}

void FlowRoom::markLaterStart() {
    engine().files().writeText(engine().files().persistentDataDir() / "player.txt", "{}");
}

KnotMenuControl& FlowRoom::menu() const {
    return static_cast<KnotMenuControl&>(*controller_->knotmenuController);
}

ellenorzosavcontroller& FlowRoom::bar() const {
    return *controller_->ellsav;
}

void FlowRoom::stepFor(float seconds) {
    // The added half rounds to the nearest frame, where a quotient just under a whole number would
    // otherwise lose one.
    step(static_cast<int>(seconds / kDt + 0.5f));
}

void FlowRoom::pieceEntersBar(int index) {
    if (controller_->idcheck && board()) {
        board()->id = index;
    }
    bar().savbe = true;
    if (board()) {
        board()->ellenorzosavAktiv = true;
    }
    step(1);
}

void FlowRoom::sendRightPiece() {
    pieceEntersBar(board()->turn);
    controller_->Boxolas();
    // Half a second outlasts the 0.44 s until the next send is allowed, so calls can follow one
    // another.
    stepFor(0.5f);
}

std::vector<int> FlowRoom::clipsPlayed() const {
    std::vector<int> indices;
    engine::AudioSource* source = controller_->_audiosurceFX.get();
    if (!source) {
        return indices;
    }
    for (const engine::SoundPlay& play : source->played()) {
        // A clip missing from the list stays -1, so the result still has one entry for each play.
        int index = -1;
        for (std::size_t i = 0; i < controller_->audio_clips.size(); ++i) {
            if (controller_->audio_clips[i]->assetPath() == play.clip) {
                index = static_cast<int>(i);
                break;
            }
        }
        indices.push_back(index);
    }
    return indices;
}

}  // namespace flow_testing
