#pragma once

#include <optional>

namespace engine {

class Engine;

// How much the drawing does: detailed (shadows, edge smoothing) or simple, for weak devices. The
// player's choice is the preference `graphics` (1 detailed, 0 simple; detailed when never set), read
// anew each frame, so it applies from the next frame on. A run may override the stored choice (the
// command line's --graphics) until the player chooses again: through choose(), which a settings
// control calls, or by the key taking another value.
class GraphicsSettings {
  public:
    static constexpr const char* kKey = "graphics";
    static constexpr int kSimple = 0;
    static constexpr int kDetailed = 1;

    explicit GraphicsSettings(Engine& engine);

    // Detailed or simple for this run, whatever the store holds, until the store's key changes.
    void overrideFor(bool detailed);
    // The player's choice: stored under the key, and in force from the next frame, override or not.
    void choose(bool detailed);
    // What is drawn now.
    bool detailed();

  private:
    Engine& engine_;
    std::optional<bool> override_;
    int storedAtOverride_ = kDetailed;  // what the key held when the override was set
};

}  // namespace engine
