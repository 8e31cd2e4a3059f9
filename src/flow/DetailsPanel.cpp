#include "flow/DetailsPanel.h"

#include "flow/GameController.h"
#include "flow/ToyMenu.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Image.h"

namespace {

void setImage(const engine::Ref<engine::Image>& image, bool enabled) {
    if (image) {
        image->setEnabled(enabled);
    }
}

}  // namespace

void DetailsPanel::toggle() {
    // Open: the close icon shows.
    if (c_.Ximage && c_.Ximage->enabled()) {
        if (!c_.playTimeline(c_.detailsPanelDirector.get(), "detailsPanelDirector",
                             GameController::kDetailsCloseTimeline)) {
            return;
        }
        showClosed();
        return;
    }
    // Closed: the bear icon shows. With neither icon on, the control is in no state to toggle.
    if (c_.maciImage && c_.maciImage->enabled()) {
        if (!c_.playTimeline(c_.detailsPanelDirector.get(), "detailsPanelDirector",
                             GameController::kDetailsOpenTimeline)) {
            return;
        }
        setImage(c_.maciImage, false);
        setImage(c_.buttonImage, false);
        setImage(c_.Ximage, true);
    }
}

void DetailsPanel::reset() {
    // 1. Asked before anything plays, since closing changes the player's timeline.
    const bool wasOpen = isOpen();

    // 2. The menu's details control goes whether the panel was open or not.
    if (c_.knotmenuController) {
        c_.knotmenuController->hideDetailsControl();
    }

    // 3. Only a panel that was open is closed; a closed one is left as it is.
    if (wasOpen) {
        showClosed();
        c_.playTimeline(c_.detailsPanelDirector.get(), "detailsPanelDirector",
                        GameController::kDetailsCloseTimeline);
    }
}

void DetailsPanel::closeNow() {
    if (!isOpen()) {
        return;
    }
    if (!c_.playTimeline(c_.detailsPanelDirector.get(), "detailsPanelDirector",
                         GameController::kDetailsCloseTimeline)) {
        return;
    }
    showClosed();
}

bool DetailsPanel::isOpen() const {
    // The panel's player remembers what it played last: the opening timeline means it is open.
    return c_.detailsPanelDirector && GameController::kDetailsOpenTimeline < c_.anim.size() &&
           c_.anim[GameController::kDetailsOpenTimeline] &&
           c_.detailsPanelDirector->timeline() == c_.anim[GameController::kDetailsOpenTimeline];
}

void DetailsPanel::showClosed() {
    setImage(c_.maciImage, true);
    setImage(c_.Ximage, false);
    setImage(c_.buttonImage, true);
}

void DetailsPanel::startClosed() {
    setImage(c_.maciImage, true);
    setImage(c_.Ximage, false);
}
