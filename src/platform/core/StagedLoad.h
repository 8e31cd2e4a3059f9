#pragma once

#include <memory>
#include <vector>

namespace engine {

class Component;
class Object;

// A file that was built and checked whole but is not in the scene yet: its objects exist, their
// fields are set and their references resolved, yet no finder sees them and no step of theirs has
// run. Placing it (Engine::place) is what makes it appear; dropping it leaves no trace, which is how
// a refused file keeps the room as it was.
struct StagedLoad {
    std::vector<std::shared_ptr<Object>> tops;  // the file's top-level objects, in file order
    std::vector<Component*> components;         // every component of the file, in file order
};

}  // namespace engine
