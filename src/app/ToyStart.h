#pragma once

#include <string>

namespace engine {
class Engine;
}

// `--toy NAME`: the room starts with that toy in it, as if the player had chosen it last, and the
// menu closed, so that the toy can be played at once (by keys, touches or the console).
class ToyStart {
  public:
    // Before the room loads: checks that the model loads (the engine logs why not, naming the file and
    // the place) and makes it the toy the room starts with. False when it does not load.
    static bool choose(engine::Engine& engine, const std::string& name);
};
