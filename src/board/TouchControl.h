#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

// Turns the piece ring about the vertical axis with sideways swipes, or a slot at a time (the keys),
// settling with a slot in front of the check bar.
class TouchControl : public engine::Component {
    ENGINE_COMPONENT(TouchControl)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void update() override;  // the turning step

    // Turns on to the next slot that stands in the check bar, -1 the way a swipe to the left turns
    // and 1 the way a swipe to the right does; called again while the ring settles, it goes one slot
    // further. A finger that moves takes over from it.
    void turnSlot(int direction);

    static constexpr float kSettleSpeed = 240.0f;  // degrees per second of a turn by slots

    engine::Ref<engine::Object> szetszortJatekokCenter;  // the ring centre
    // Degrees per pixel of horizontal finger movement per second of frame time: the frame time is
    // part of the product, so the same swipe turns less at a higher frame rate.
    float horizontalSpeed = 0.0f;
    float Yturn = 0.0f;  // accumulated turn in degrees, unbounded

  private:
    // The Yturn values at which a slot stands centred in the check bar are alignment + k × spacing.
    struct Slots {
        float spacing;
        float alignment;
    };
    std::optional<Slots> slots();
    void settle(engine::Object& center, float dt);
    void settleOnNearestSlot();

    std::optional<float> settleTo_;  // the Yturn a turn by slots is heading for
    bool fingerTurned_ = false;      // a finger has moved the ring since the last one lifted
};
