#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
class Localization;
class Object;
}  // namespace engine

class GameController;
class ToyStatistics;

// The details panel's record of the toy in play, beside its limits and best time: how often it was
// tried, finished and missed, and a bar for each of its last finishing times, newest right, the
// slowest at full height. Read from the preference store every late frame step, so it follows a
// finish, a fault, a switch of toy and a switch of language without being told.
class RecordsPanel : public engine::Component {
    ENGINE_COMPONENT(RecordsPanel)
  public:
    static const engine::FieldTable& fields();
    void lateUpdate() override;

    engine::Ref<GameController> gameController;
    engine::Ref<engine::Label> countsText;
    std::vector<engine::Ref<engine::Object>> bars;  // left to right, each with a UiRect
    float barHeight = 150.0f;                       // reference units of the slowest time's bar

    // "Attempts 3   Finished 2   Faults 5" in the current language.
    static std::string countsLine(const ToyStatistics& stats, engine::Localization& texts);
    // The height of each of `slots` bars, left to right, for the times (oldest first): the newest
    // time stands in the rightmost slot, and a slot without a time gets none (a negative height).
    static std::vector<float> barHeights(const std::vector<float>& times, std::size_t slots, float full);

  private:
    void showBars(const std::vector<float>& times);
};
