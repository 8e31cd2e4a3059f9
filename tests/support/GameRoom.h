#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestEngine.h"

namespace testing_support {

// What the hand-written test rooms share: an engine over the room's assets with every game
// component registered, and the questions the room tests ask of it.
class GameRoom {
  public:
    explicit GameRoom(std::filesystem::path assets, std::uint32_t seed = 1);

    engine::Engine& engine() const { return engine_.get(); }
    TestEngine& test() const { return engine_; }
    // The app starts again on the same data folder, with the game components registered again.
    void restartEngine();

    engine::Object* object(const std::string& path) const { return engine().findByPath(path); }
    // The toy copies standing in the room (not destroyed).
    int toyCount() const;
    // The error lines logged since the last call.
    std::vector<std::string> errors() { return errorLines(engine().log()); }

  private:
    // Mutable so that read-only questions can use the engine's finders, which are not const.
    mutable TestEngine engine_;
};

}  // namespace testing_support
