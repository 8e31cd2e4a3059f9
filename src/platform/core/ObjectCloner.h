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
// steps run once the whole tree is in place; their start steps on the next frame. An original whose
// parts are still to come (LaterParts) makes them first, so that the copy is whole.
class ObjectCloner {
  public:
    explicit ObjectCloner(Engine& engine) : engine_(engine) {}
    ObjectCloner(const ObjectCloner&) = delete;
    ObjectCloner& operator=(const ObjectCloner&) = delete;

    Object& clone(const Object& original, Object* parent);
    // The original alone, without its children; its references into them are left empty.
    Object& cloneAlone(const Object& original, Object* parent);
    // The original's children under `copy`, made from it by cloneAlone. Of copy's own fields, those
    // that hold references are taken again from the original and led to the new copies; its other
    // values stay as they are.
    void cloneChildren(const Object& original, Object& copy);

  private:
    struct Pair {
        const Component* original;
        Component* copy;
    };

    Object& cloneWith(const Object& original, Object* parent, bool withChildren);
    Object& copyTree(const Object& original, Object* parent, bool withChildren);
    void copyFields(const Pair& pair);
    // The fields of pair.copy that hold references, taken again from pair.original and led anew.
    void leadReferences(const Pair& pair);
    // What became of `object` in the copy: its copy; nothing for one under the original that was not
    // copied; the object itself when it is not under the original.
    Object* leadOf(const Object* object) const;

    Engine& engine_;
    const Object* original_ = nullptr;
    std::map<const Object*, Object*> copies_;
    std::vector<Pair> components_;
    const ObjectLead lead_ = [this](const Object* object) { return leadOf(object); };
};

}  // namespace engine
