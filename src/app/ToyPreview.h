#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
class Object;
class VirtualCamera;
}  // namespace engine

// `--preview NAME`: follows the toy's files while an author edits them. Whenever the model, or a
// material, mesh, texture or timeline it names, has changed, the toy is built again and, once it
// loads, takes the old one's place; a change that is refused keeps the old toy, and the reason stands
// on the screen until a change loads. Dragging with the right mouse button orbits the camera round the
// toy and the wheel brings it nearer; the orbit stays through a reload. Keys and the left button play
// the toy as ever.
class ToyPreview : public engine::Component {
    ENGINE_COMPONENT(ToyPreview)
  public:
    static const engine::FieldTable& fields();
    void start() override;
    void update() override;

    // The overlay that shows a refused change (a model of the assets' ui/ folder).
    static constexpr const char* kMessageModel = "PreviewMessage";
    // How often the files are looked at, in real seconds: a change shows within a second.
    static constexpr float kCheckEvery = 0.25f;

    std::string toy;      // the model name
    std::string message;  // why the last change was refused; empty once a change loads

  private:
    void checkFiles();
    void reload();
    void show(std::string text);
    void orbit();

    std::string digest_;  // of the toy's files as last loaded or refused
    float nextCheck_ = 0.0f;
    engine::Ref<engine::Label> messageLabel_;
    engine::Ref<engine::Object> messagePanel_;
    engine::Ref<engine::VirtualCamera> orbitCamera_;
    bool orbiting_ = false;
    float yaw_ = 0.0f;  // degrees about the vertical, from +z toward +x
    float pitch_ = 20.0f;
    float distance_ = 60.0f;
};
