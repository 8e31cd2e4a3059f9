#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}
class PicRenderTexture;

// The result card's photo: each press places a fresh screen capture from the room's template (a
// capture makes one picture in its life) and asks it for its picture once it has started, which
// replaces the last photo in the data folder. The finished photo is handed to the player where the
// platform hands files over (a download on the web page), and the capture goes again.
class RoomPhoto : public engine::Component {
    ENGINE_COMPONENT(RoomPhoto)
  public:
    static const engine::FieldTable& fields();
    void update() override;
    void lateUpdate() override;

    void TakePhoto();

    static constexpr const char* kOfferedName = "SavedScreen.png";

    engine::Ref<engine::Object> captureTemplate;  // switched off in the room, carrying a PicRenderTexture

  private:
    enum class Stage { placed, started, asked };
    struct Capture {
        engine::Ref<PicRenderTexture> capture;
        Stage stage = Stage::placed;
    };
    std::vector<Capture> captures_;
};
