#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace engine {

class Engine;
class Object;

// Builds objects from an authored file (a scene or a model):
//   {"objects": [{"name": ..., "tag": ..., "layer": ..., "active": ..., "localPosition": [x, y, z],
//                 "localRotation": [x, y, z], "localScale": s,
//                 "components": [{"type": "Kind", "field": value, ...}], "children": [...]}]}
// References are paths of object names from the file's top level. All or nothing: a bad file leaves
// no objects behind and logs one error naming the file and the place in it.
class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // The top-level objects created under `parent` (null: the scene root); none on failure.
    std::optional<std::vector<Object*>> instantiate(const Json& file, const std::string& fileName,
                                                    Object* parent);

  private:
    Engine& engine_;
};

}  // namespace engine
