#include "flow/Grading.h"

#include "board/ContainerController.h"
#include "data/PreferenceKeys.h"
#include "data/TimeText.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/storage/Preferences.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Label.h"

namespace {

// The grading panel parks out of view, fading as it goes.
constexpr float kLeadOutStep = 5.0f;    // units per frame, deliberately tied to frames
constexpr float kFadePerSecond = 2.0f;  // full fade in half a second

// The time board's colours: the lead-ins in one, the best time in the other.
constexpr const char* kBoardLeadColour = "<color=#9EFFF4>";
constexpr const char* kBoardBestColour = "<color=#FFFA00>";

// The lead-ins come from the language tables; a finish writes the best time as "Best Time", the
// board's start as "Best time", so each form has its own text.
constexpr const char* kAttemptKey = "time.attempt";
constexpr const char* kNewBestKey = "time.best";
constexpr const char* kStoredBestKey = "time.bestStored";

// Each time is written after its lead-in word, which stays bound to the language tables so that the
// board and the records follow a change of language made after the finish.
void writeTime(const engine::Ref<engine::Label>& label, const char* key, const std::string& time,
               const char* colour = "") {
    if (engine::Label* l = label.get()) {
        l->setKeyedText(colour, key, ": " + time);
    }
}

void writeBoardTime(const engine::Ref<engine::Label>& label, const std::string& time) {
    writeTime(label, kAttemptKey, time, kBoardLeadColour);
}

void writeBoardBest(const engine::Ref<engine::Label>& label, const std::string& time) {
    writeTime(label, kNewBestKey, kBoardBestColour + time, kBoardLeadColour);
}

}  // namespace

void Grading::bestTime() {
    ContainerController* board = c_._container.get();
    if (!board) {
        c_.engine().log().error("GameController: TimeTable without a board");
        return;
    }
    engine::Preferences& prefs = c_.engine().prefs();
    const std::string key = PreferenceKeys::bestTimeKey(board->MentesName);
    const float stored = prefs.getFloat(key);  // 0: never finished
    const float t = c_._time;

    // 1. A first finish, or faster than the best. The attempt's own length picks the form for every
    //    time written here, so a best time under a minute can show in the long form.
    if (stored == 0.0f || t < stored) {
        prefs.setFloat(key, t);
        const std::string text = TimeText::chosenForm(t, t);
        c_.bestTimeNowString = text;
        writeBoardTime(c_.ActualTimeOnBoard, text);
        writeBoardBest(c_.bestTimeOnBoard, text);
        writeTime(c_.BestTimeText, kNewBestKey, text);
    }

    // 2. Not faster than the best read above; a first finish passes here as well and writes the same
    //    board texts again. A tie is no new best. The interface's best-time label keeps its text.
    if (t >= stored) {
        const float best = prefs.getFloat(key);
        c_.bestTimeNowString = TimeText::chosenForm(t, t);
        writeBoardTime(c_.ActualTimeOnBoard, c_.bestTimeNowString);
        writeBoardBest(c_.bestTimeOnBoard, TimeText::chosenForm(best, t));
    }

    // 3. The time board comes in; without its player the times are still stored.
    c_.playTimeline(c_.boardTimeDirector.get(), "boardTimeDirector", GameController::kTimeBoardTimeline,
                    false);
}

void Grading::grade() {
    ContainerController* board = c_._container.get();
    if (!board) {
        c_.engine().log().error("GameController: osztalyzas without a board");
        return;
    }

    // A mistake withholds every grade. Nothing counts mistakes, so today the time alone decides.
    if (c_.mistake > 0) {
        c_.playTimeline(c_.osztalyzasDirektor.get(), "osztalyzasDirektor", GameController::kNoGradeTimeline,
                        false);
        return;
    }

    // Best grade first, so limits authored out of order still give the better grade. A limit is
    // inclusive; a limit of 0 is never reached by a finished attempt.
    struct Grade {
        float limit;
        std::string_view name;
        std::size_t timeline;
    };
    const Grade grades[] = {
        {c_.goldTime, PreferenceKeys::kGold, GameController::kGoldTimeline},
        {c_.silverTime, PreferenceKeys::kSilver, GameController::kSilverTimeline},
        {c_.bronzeTime, PreferenceKeys::kBronze, GameController::kBronzeTimeline},
    };
    for (const Grade& grade : grades) {
        if (c_._time > grade.limit) {
            continue;
        }
        // The grade read at the start of the attempt decides, so a slower attempt never lowers it.
        if (PreferenceKeys::gradeRank(c_.osztalyzat) < PreferenceKeys::gradeRank(grade.name)) {
            c_.engine().prefs().setString(PreferenceKeys::osztalyzatKey(board->MentesName), grade.name);
        }
        c_.playTimeline(c_.osztalyzasDirektor.get(), "osztalyzasDirektor", grade.timeline, false);
        return;
    }
}

void Grading::leadOutPanel() {
    if (!c_.osztalyzoPanel) {
        c_.Csillagokkivezetes = false;
        return;
    }
    engine::Transform& panel = c_.osztalyzoPanel->transform();
    const glm::vec3 at = panel.localPosition();
    if (at.y == Grading::kParkedHeight) {
        c_.Csillagokkivezetes = false;
        return;
    }
    const glm::vec3 moved = engine::moveTowards(glm::vec3(at.x, at.y, 0.0f),
                                                glm::vec3(at.x, Grading::kParkedHeight, 0.0f), kLeadOutStep);
    panel.setLocalPosition(glm::vec3(moved.x, moved.y, 0.0f));
    if (c_.cvgroup) {
        const float alpha = c_.cvgroup->alpha();
        const float step = kFadePerSecond * c_.engine().time().deltaTime;
        c_.cvgroup->setAlpha(alpha > step ? alpha - step : 0.0f);
    }
}

void Grading::showLimits(float bronze, float silver, float gold) {
    engine::setText(c_.egyCsillagText, TimeText::number(bronze) + " s");
    engine::setText(c_.ketCsillagText, TimeText::number(silver) + " s");
    engine::setText(c_.haromCsillagText, TimeText::number(gold) + " s");
}

void Grading::showStoredBest(const std::string& bestTime) {
    writeBoardBest(c_.bestTimeOnBoard, bestTime);
    writeTime(c_.BestTimeText, kStoredBestKey, bestTime);
}
