#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
class Material;
class Object;
class Renderer;
}  // namespace engine

// Makes a refused piece impossible to miss: it flashes red and shakes while it goes back to the
// check bar, the fault count beside the clock goes up, and where the device can, it buzzes. This is
// presentation only: the rules, the time and the grade never hear of it.
class FaultFeedback : public engine::Component {
    ENGINE_COMPONENT(FaultFeedback)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void update() override;

    void newAttempt();                         // the count starts again from zero
    void pieceRefused(engine::Object& piece);  // the ring piece that the board sends back

    // "× 2": the count of the running attempt, as the label shows it.
    static std::string countText(int faults);
    // How red a flash is `age` seconds after it began, from 1 to 0 over `length` seconds.
    static float flashStrength(float age, float length);

    engine::Ref<engine::Label> faultCount;               // beside the clock
    engine::Color flashColor{1.0f, 0.08f, 0.05f, 1.0f};  // a red no piece of any toy wears
    float flashTime = 0.8f;                              // seconds of red, fading back to its own colours
    float shakeAngle = 16.0f;                            // degrees each way about the upright axis
    float shakeFrequency = 8.0f;                         // shakes per second
    int buzzMilliseconds = 120;
    int faults = 0;  // refused pieces of the running attempt

  private:
    struct Flash {
        engine::Ref<engine::Object> piece;
        glm::quat rotation;  // the piece's own, given back when the shake ends
        struct Painted {
            engine::Ref<engine::Renderer> renderer;
            std::shared_ptr<engine::Material> own;    // what it drew with before
            std::shared_ptr<engine::Material> flash;  // the red copy it draws with meanwhile
        };
        std::vector<Painted> painted;
        float age = 0.0f;
        bool shakes = true;
    };
    static void paint(Flash& flash, engine::Object& object);
    static void show(Flash& flash, float strength, engine::Color red, float angle);
    static void end(Flash& flash);
    void showCount();

    std::vector<Flash> flashes_;
};
