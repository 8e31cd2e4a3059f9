#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

// Gives a fit its moment: a burst of sparkles flies out from the place where the piece landed, the
// fitted sound rises a step with each piece of the attempt, and where the device can, a light tick is
// felt. (The piece's own pop is its toy's popUp timeline.) Presentation only, like FaultFeedback.
class FitFeedback : public engine::Component {
    ENGINE_COMPONENT(FitFeedback)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    void newAttempt();                        // the steps start again from the lowest
    void pieceFitted(engine::Object& place);  // the model piece whose place was just filled
    // The pitch of the fitted sound for the attempt's fits so far: up a major scale from 1, one step
    // per fit, so a long toy climbs over more than an octave and never falls back within an attempt.
    static float pitchOfFit(int fit);
    // What the controller plays the fitted sound at now: the step of the latest fit.
    float fittedPitch() const { return pitchOfFit(fits - 1); }

    engine::Ref<engine::Object> sparkle;  // template of one spark, switched off in the room
    int sparkCount = 12;
    float sparkSpeed = 28.0f;    // units per second at the burst
    float sparkLifetime = 0.6f;  // seconds until a spark has shrunk away
    float sparkScale = 1.0f;
    int tickMilliseconds = 25;
    int fits = 0;  // pieces fitted in the running attempt

  private:
    struct Spark {
        engine::Ref<engine::Object> object;
        glm::vec3 velocity;
        float age = 0.0f;
    };
    std::vector<Spark> sparks_;
};
