#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/timeline/Timeline.h"
#include "platform/timeline/TimelinePlayer.h"

// Sets the clouds drifting: plays the scene's cloud timeline once, when the room starts.
class CloudController : public engine::Component {
    ENGINE_COMPONENT(CloudController)
  public:
    static constexpr std::size_t kCloud = 0;  // entry of `anim` that moves the clouds

    static const engine::FieldTable& fields();
    void start() override;

    std::vector<std::shared_ptr<engine::Timeline>> anim;
    engine::Ref<engine::TimelinePlayer> _director;  // on this object, taken at the start step
};
