#include "scene/Fps_Counter.h"

#include <string>

#include "data/PreferenceKeys.h"
#include "platform/core/Engine.h"
#include "platform/storage/Preferences.h"

namespace {

constexpr const char* kFpsKey = "hud.fps";

}  // namespace

const engine::FieldTable& Fps_Counter::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<Fps_Counter>()
                                                .add("display_Text", &Fps_Counter::display_Text)
                                                .add("m_FpsAccumulator", &Fps_Counter::m_FpsAccumulator)
                                                .add("m_FpsNextPeriod", &Fps_Counter::m_FpsNextPeriod)
                                                .add("m_CurrentFps", &Fps_Counter::m_CurrentFps)
                                                .op("toggle", &Fps_Counter::toggle);
    return table;
}

void Fps_Counter::start() {
    engine().time().targetFrameRate = 60;
    display_Text = engine::refTo(getComponent<engine::Label>());
    m_FpsNextPeriod = engine().time().realtimeSinceStartup + fpsMeasurePeriod;
    if (display_Text) {
        display_Text->setEnabled(engine().prefs().getInt(PreferenceKeys::kFpsCounter) == 1);
    }
}

bool Fps_Counter::shown() const {
    return display_Text && display_Text->enabled();
}

void Fps_Counter::toggle() {
    if (!display_Text) {
        return;
    }
    display_Text->setEnabled(!display_Text->enabled());
    engine().prefs().setInt(PreferenceKeys::kFpsCounter, display_Text->enabled() ? 1 : 0);
}

void Fps_Counter::update() {
    ++m_FpsAccumulator;
    if (engine().time().realtimeSinceStartup <= m_FpsNextPeriod) {
        return;
    }
    m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
    m_FpsAccumulator = 0;
    // Periods follow on from each other rather than from now, so after a stall the count catches up
    // over a few frames instead of skipping the lost time.
    m_FpsNextPeriod += fpsMeasurePeriod;
    // The word before the count is the language's, and follows a change of language.
    if (display_Text) {
        display_Text->setKeyedText("", kFpsKey, ": " + std::to_string(m_CurrentFps));
    }
}
