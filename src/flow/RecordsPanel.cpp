/*
 * Redraws the record in one pass per late frame: lateUpdate reaches the board through the
 * controller, reads the statistics stored under its MentesName, writes the counts line and hands
 * the recent times to showBars. The arithmetic sits apart in countsLine and barHeights, which are
 * static and touch no panel state. barHeights marks a slot without a time by a negative height,
 * and showBars relies on that mark to switch the bar off.
 */
#include "flow/RecordsPanel.h"

#include <algorithm>

#include "board/ContainerController.h"
#include "data/ToyStatistics.h"
#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"

const engine::FieldTable& RecordsPanel::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<RecordsPanel>()
                                                .add("gameController", &RecordsPanel::gameController)
                                                .add("countsText", &RecordsPanel::countsText)
                                                .add("bars", &RecordsPanel::bars)
                                                .add("barHeight", &RecordsPanel::barHeight);
    return table;
}

void RecordsPanel::lateUpdate() {
    // An assembled toy shown as authored has no board and so no record to show.
    ContainerController* board = gameController ? gameController->_container.get() : nullptr;
    const ToyStatistics stats =
        board ? ToyStatistics::read(engine().prefs(), board->MentesName) : ToyStatistics();
    const std::string line = board ? countsLine(stats, engine().service<engine::Localization>()) : "";
    // Only a changed text is written, so the label is not laid out again every frame.
    if (countsText && countsText->text() != line) {
        countsText->setText(line);
    }
    showBars(stats.recent);
}

std::string RecordsPanel::countsLine(const ToyStatistics& stats, engine::Localization& texts) {
    return texts.text("details.attempts") + " " + std::to_string(stats.attempts) + "   " +
           texts.text("details.finishes") + " " + std::to_string(stats.finishes) + "   " +
           texts.text("details.faults") + " " + std::to_string(stats.faults);
}

std::vector<float> RecordsPanel::barHeights(const std::vector<float>& times, std::size_t slots, float full) {
    // Filled from the right: times 10, 20, 40 in five slots with full 150 give -1, -1, 37.5, 75,
    // 150.
    std::vector<float> heights(slots, -1.0f);
    const std::size_t shown = std::min(times.size(), slots);
    // With more times than slots the oldest drop out, and the slowest is sought among the shown
    // ones alone.
    const auto first = times.end() - static_cast<std::ptrdiff_t>(shown);
    // With nothing shown, max_element would return the end iterator, which must not be
    // dereferenced.
    const float slowest = shown == 0 ? 0.0f : *std::max_element(first, times.end());
    for (std::size_t i = 0; i < shown; ++i) {
        heights[slots - shown + i] =
            slowest > 0.0f ? full * first[static_cast<std::ptrdiff_t>(i)] / slowest : 0.0f;
    }
    return heights;
}

void RecordsPanel::showBars(const std::vector<float>& times) {
    const std::vector<float> heights = barHeights(times, bars.size(), barHeight);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        engine::Object* bar = bars[i].get();
        if (!bar) {
            continue;
        }
        // A height of 0 is still a time, so its bar stays on.
        bar->setActive(heights[i] >= 0.0f);
        if (auto* rect = bar->getComponent<engine::UiRect>(); rect && heights[i] >= 0.0f) {
            rect->size.y = heights[i];
        }
    }
}
