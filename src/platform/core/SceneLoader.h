#pragma once

#include <optional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/StagedLoad.h"

namespace engine {

class Engine;

// Builds objects from an authored file (a scene or a model):
//   {"objects": [{"name": ..., "tag": ..., "layer": ..., "active": ..., "localPosition": [x, y, z],
//                 "localRotation": [x, y, z], "localScale": s,
//                 "components": [{"type": "Kind", "field": value, ...}], "children": [...]}]}
// References are paths of object names from the file's top level; a path that passes a name two
// siblings share is refused, as it could mean either. All or nothing: the file is built apart from
// the scene, and a bad one logs one error naming the file and the place in it and leaves nothing.
class SceneLoader {
  public:
    // Objects nest at most this deep (a top-level object is depth 1). The deepest room or toy has 5
    // levels; the cap keeps the tree far from where walking it (paths, finds, switching off) could
    // run out of stack.
    static constexpr std::size_t kMaxDepth = 64;

    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // The file's objects, built and checked; nullopt, logged, when the file is refused.
    std::optional<StagedLoad> stage(const Json& file, const std::string& fileName);

  private:
    Engine& engine_;
};

}  // namespace engine
