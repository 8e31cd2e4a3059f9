#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class VirtualCamera;

// Knows every virtual camera and the order in which they were switched on, so that the one switched on
// last among those now active can lead the real camera. An engine service; cameras join it themselves.
//
// Objects tell nobody when they are switched on, so the tracker notices it when it looks: at every
// virtual camera's and the camera's late step, and whenever someone asks for the active camera. Cameras
// that came on between the same two looks rank in scene creation order, the later one winning.
class VirtualCameraTracker {
  public:
    explicit VirtualCameraTracker(Engine&) {}

    void add(const std::shared_ptr<VirtualCamera>& camera);
    // Notes the cameras that came on since the last look.
    void refresh();
    // The live camera switched on last, after a fresh look; null when none is live.
    VirtualCamera* active();

  private:
    struct Entry {
        std::weak_ptr<VirtualCamera> camera;
        bool live = false;
        std::uint64_t switchedOnAt = 0;  // the look at which it last came on
    };

    std::vector<Entry> entries_;
    std::uint64_t looks_ = 0;
};

}  // namespace engine
