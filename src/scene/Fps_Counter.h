#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

// Shows the frame rate on the label beside it, counted over half-second periods of real time. The
// player switches the label on and off (`toggle`); the choice is kept for the next start, and the
// count runs either way so that the label is right the moment it shows.
class Fps_Counter : public engine::Component {
    ENGINE_COMPONENT(Fps_Counter)
  public:
    static constexpr float fpsMeasurePeriod = 0.5f;  // seconds

    static const engine::FieldTable& fields();
    void start() override;
    void update() override;

    void toggle();
    bool shown() const;

    engine::Ref<engine::Label> display_Text;  // on this object, taken at the start step

  private:
    int m_FpsAccumulator = 0;      // frames in the current period
    float m_FpsNextPeriod = 0.0f;  // real time at which the current period ends
    int m_CurrentFps = 0;
};
