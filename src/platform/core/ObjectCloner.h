#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/FieldTable.h"

namespace engine {

class Component;
class Engine;
class Object;

// Makes a copy of an object with its children and components, as templates in a scene are copied
// at run time (list buttons, effects). Every described field is copied; references into the copied
// tree point at the copies, references out of it keep their target, and assets are shared, also
// those made at run time. Run-time listeners and timed sequences are not copied. The copies' creation
// steps run once the whole tree is in place; their start steps on the next frame.
class ObjectCloner {
  public:
    explicit ObjectCloner(Engine& engine) : engine_(engine) {}

    Object& clone(const Object& original, Object* parent);

  private:
    struct Pair {
        const Component* original;
        Component* copy;
    };

    Object& copyTree(const Object& original, Object* parent);
    void copyFields(const Pair& pair, const ObjectLead& lead);

    Engine& engine_;
    std::map<const Object*, Object*> copies_;
    std::vector<Pair> components_;
};

}  // namespace engine
