#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}

// The room's music: a calm loop on the music bus, played softly while the music switch is on and
// stopped while it is off. Duck() lowers it for a while (the finish presentation calls it as its
// sound plays), and it comes back up gently. On the web page it is heard from the first touch, as
// the browser keeps the page silent until then.
class RoomMusic : public engine::Component {
    ENGINE_COMPONENT(RoomMusic)
  public:
    static const engine::FieldTable& fields();
    void update() override;

    void Duck();

    engine::Ref<engine::AudioSource> source;  // music, loop; on an object tagged "Music"
    float duckedLevel = 0.25f;                // of the music's own volume, while ducked
    float duckTime = 2.5f;                    // seconds ducked
    float fadeSpeed = 1.5f;                   // of the full level per second, down and up

  private:
    float duckLeft_ = 0.0f;
    float level_ = 1.0f;
};
