#pragma once

// Tags that scenes and models carry and that more than one part of the game looks for.
struct SceneTags {
    static constexpr const char* kToy = "newToy";  // carried by the root of every toy model
};
