#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

// Applies the player's settings to the room the moment they change, whoever changed them: the sound
// switch is the master volume of everything heard, and with reduced motion the room's movers (the
// route movers, spinners, facing and height followers and the players of their timelines, the clouds
// among them) stand still where they are, to go on from there when it is off again.
class RoomSettings : public engine::Component {
    ENGINE_COMPONENT(RoomSettings)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    std::vector<engine::Ref<engine::Object>> movers;  // objects whose own motion reduced motion stops

  private:
    void holdStill(engine::Object& mover, bool still);

    std::optional<bool> soundOn_;  // as last applied
    std::optional<bool> still_;
};
