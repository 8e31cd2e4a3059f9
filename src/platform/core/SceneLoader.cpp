/*
 * Turns a parsed scene file into a tree of objects that stays apart from the scene until the whole
 * file has been read without error. The builder first makes and links the objects and components,
 * and only then applies their field values, so that a reference may point at an object further
 * down the file. Errors in the content travel as LoadError, and stage logs the first one and
 * returns nothing. The builder keeps pointers into the JSON, which must therefore outlive it.
 */
#include "platform/core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

// A load error with the place in the file where it was found.
struct LoadError {
    // Empty when the error concerns the file as a whole; stage then leaves it out of the message.
    std::string place;
    std::string message;
};

// Takes the place of a parent index for objects at the top of the file. As the largest size_t it
// cannot collide with a real index.
constexpr std::size_t kTopLevel = static_cast<std::size_t>(-1);

// Resolves paths among the objects of this file alone. It holds a reference to the builder's list,
// so the builder must outlive it.
class FileContext : public LoadContext {
  public:
    FileContext(Engine& engine, const std::vector<std::shared_ptr<Object>>& tops)
        : engine_(engine), tops_(tops) {}

    Engine& engine() override { return engine_; }

    // The FieldErrors thrown here carry no place; applyFields catches them and adds the field and
    // the place in the file.
    Object* resolveObject(const Json& path) override {
        if (path.is_null()) {
            return nullptr;
        }
        if (!path.is_string()) {
            throw FieldError("expected an object path, not " + std::string(path.type_name()));
        }
        const std::string text = path.get<std::string>();
        Object* found = find(text);
        if (!found) {
            throw FieldError("no object at path '" + text + "'");
        }
        return found;
    }

  private:
    // Takes one name per pass. For "Room/Bar" it looks for [0, 4) among the top objects, then for
    // [5, 8) among the children of Room. A trailing slash leaves an empty last name, which matches
    // only an object with an empty name. An object with a slash in its name cannot be reached.
    Object* find(const std::string& path) const {
        std::size_t start = 0;
        Object* current = nullptr;
        for (;;) {
            const std::size_t slash = path.find('/', start);
            const std::size_t end = slash == std::string::npos ? path.size() : slash;
            current = only(current ? current->children() : tops_, path, start, end);
            if (!current || slash == std::string::npos) {
                return current;
            }
            start = slash + 1;
        }
    }

    // The one object of `level` named path[start, end). Two of that name make the path ambiguous: it
    // would silently mean the first, and an author who copied an object would never learn why the
    // copy does nothing.
    static Object* only(const std::vector<std::shared_ptr<Object>>& level, const std::string& path,
                        std::size_t start, std::size_t end) {
        const std::string_view name = std::string_view(path).substr(start, end - start);
        Object* found = nullptr;
        for (const auto& o : level) {
            if (o->name() != name) {
                continue;
            }
            if (found) {
                throw FieldError("path '" + path + "' is ambiguous: more than one object is at '" +
                                 path.substr(0, end) + "'");
            }
            found = o.get();
        }
        return found;
    }

    Engine& engine_;
    const std::vector<std::shared_ptr<Object>>& tops_;
};

// These keys describe structure and are consumed while building, so they are not looked up as
// fields. The name is not among them: it is also an ordinary field.
const std::string kObjectKeys[] = {"components", "children"};

// Sets the owner's fields from the JSON, in alphabetical order of the keys, as the library sorts
// them, and not in file order. An unknown or computed key ends the load, so a misspelt field
// cannot pass unnoticed. What was set before an error stays set, which does no harm because stage
// drops the whole tree.
void applyFields(const FieldTable& fields, FieldOwner owner, const Json& values,
                 const std::vector<std::string>& skip, LoadContext& context,
                 const std::function<std::string()>& place) {
    for (const auto& [key, value] : values.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) {
            continue;
        }
        const FieldTable::Field* field = fields.field(key);
        if (!field) {
            throw LoadError{place(), "unknown field '" + key + "'"};
        }
        if (!field->settable()) {
            throw LoadError{place(), "field '" + key + "' is computed and cannot be set"};
        }
        try {
            field->read(owner, value, context);
        } catch (const FieldError& e) {
            // Both kinds of exception become a LoadError, the only type that stage catches. The
            // unit note is added only where the value itself was refused.
            throw LoadError{place(), "field '" + key + "': " + e.what() + field->unitNote()};
        } catch (const Json::exception& e) {
            throw LoadError{place(), "field '" + key + "': " + e.what()};
        }
    }
}

// Builds a file's objects apart from the scene. The tree is walked with a list of what is still to
// build rather than by recursion, and an object keeps only the index of its parent, not its place
// as text: a deep file costs memory in proportion to its size and cannot exhaust the stack. The
// place of an object is spelled out only for an error.
class Builder {
  public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    // Makes the objects depth first, in file order. Entries are pushed last to first because the
    // list is taken from its end: of three objects, 2, 1 and 0 are pushed and 0 comes out first.
    // Counting down with i-- > 0 also copes with an empty list, where an unsigned index must not
    // drop below 0.
    void build(const Json& objects) {
        std::vector<Todo> todo;
        for (std::size_t i = objects.size(); i-- > 0;) {
            todo.push_back({&objects[i], kTopLevel, i, 1});
        }
        while (!todo.empty()) {
            // A copy, not a reference: the entry is popped at once, and later pushes may move the
            // list's storage.
            const Todo next = todo.back();
            todo.pop_back();
            const std::size_t self = add(next);
            const Json& j = *next.json;
            if (!j.contains("children")) {
                continue;
            }
            const Json& children = j["children"];
            if (!children.is_array()) {
                throw LoadError{placeOf(self), "'children' must be a list"};
            }
            // Top objects have depth 1, so an object at kMaxDepth is still accepted, and so is an
            // empty list of children on it.
            if (!children.empty() && next.depth == SceneLoader::kMaxDepth) {
                throw LoadError{placeOf(self), "objects nest deeper than " +
                                                   std::to_string(SceneLoader::kMaxDepth) + " levels"};
            }
            for (std::size_t i = children.size(); i-- > 0;) {
                todo.push_back({&children[i], self, i, next.depth + 1});
            }
        }
    }

    // Must follow build, as a path can name any object of the file. Objects get their fields
    // before components do.
    void applyAll(LoadContext& context) {
        const std::vector<std::string> objectSkip(std::begin(kObjectKeys), std::end(kObjectKeys));
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            applyFields(Object::fields(), *objects_[i].object, *objects_[i].json, objectSkip, context,
                        [&] { return placeOf(i); });
        }
        // "type" has already chosen the class, and "enabled" is handled below, after the
        // component's other fields. Without that key the component keeps the state it was created
        // with.
        const std::vector<std::string> componentSkip = {"type", "enabled"};
        for (const PendingComponent& p : components_) {
            const auto place = [&] { return componentPlace(p); };
            applyFields(p.component->fieldTable(), *p.component, *p.json, componentSkip, context, place);
            if (p.json->contains("enabled")) {
                const Json& enabled = (*p.json)["enabled"];
                if (!enabled.is_boolean()) {
                    throw LoadError{place(), "field 'enabled': expected true or false"};
                }
                p.component->setEnabled(enabled.get<bool>());
            }
        }
    }

    const std::vector<std::shared_ptr<Object>>& tops() const { return staged_.tops; }

    // Hands over the tree and its components in the order they were built. The staged load is
    // moved out, so this is the last call on a builder.
    StagedLoad take() {
        for (const PendingComponent& p : components_) {
            staged_.components.push_back(p.component);
        }
        return std::move(staged_);
    }

  private:
    struct Todo {
        const Json* json;
        std::size_t parent;  // index in objects_, or kTopLevel
        std::size_t index;   // in the parent's children, or in the file's objects
        std::size_t depth;
    };
    // The plain pointer stays valid while objects_ grows, because the object itself is owned by
    // the staged tree.
    struct PendingObject {
        Object* object;
        const Json* json;
        std::size_t parent;
        std::size_t index;
    };
    struct PendingComponent {
        Component* component;
        const Json* json;
        std::size_t object;
        std::size_t index;  // in its object's components
    };

    std::size_t add(const Todo& todo) {
        const Json& j = *todo.json;
        if (!j.is_object()) {
            // The entry is not in objects_ yet, so its place is made from its parent and index.
            throw LoadError{slotPlace(todo.parent, todo.index), "expected an object"};
        }
        // The name is needed early, for paths and for error places. Anything but a text counts as
        // empty here and meets the "name" field's own reading in applyAll.
        const std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        auto object = std::make_shared<Object>(engine_, name);
        if (todo.parent == kTopLevel) {
            staged_.tops.push_back(object);
        } else {
            // The parent's index is valid, since children are queued only after their parent was
            // added.
            objects_[todo.parent].object->adoptChild(object);
        }
        // Recorded before the components are built, as buildComponents and placeOf reach the
        // object through this index.
        objects_.push_back({object.get(), &j, todo.parent, todo.index});
        const std::size_t self = objects_.size() - 1;
        if (j.contains("components")) {
            buildComponents(self, j["components"]);
        }
        return self;
    }

    void buildComponents(std::size_t objectIndex, const Json& list) {
        if (!list.is_array()) {
            throw LoadError{placeOf(objectIndex), "'components' must be a list"};
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            const auto here = [&] { return placeOf(objectIndex) + "/components[" + std::to_string(i) + "]"; };
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                throw LoadError{here(), "a component needs a \"type\""};
            }
            const std::string kind = c["type"].get<std::string>();
            auto component = engine_.registry().create(kind);
            if (!component) {
                throw LoadError{here(), "unknown component type '" + kind + "'"};
            }
            // Taken before the move, which leaves the shared pointer empty.
            Component* raw = component.get();
            objects_[objectIndex].object->adoptComponent(std::move(component));
            components_.push_back({raw, &c, objectIndex, i});
        }
    }

    // "objects[1] 'Room'/children[0] 'Bar'": the indices and names from the top of the file down.
    std::string placeOf(std::size_t objectIndex) const {
        // Collected from the object upward, then read backwards so that the text starts at the top
        // of the file.
        std::vector<std::size_t> chain;
        for (std::size_t i = objectIndex; i != kTopLevel; i = objects_[i].parent) {
            chain.push_back(i);
        }
        std::string place;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const PendingObject& p = objects_[*it];
            place += entry(p.parent, p.index) + " '" + p.object->name() + "'";
        }
        return place;
    }

    // The place of entry `index` of a parent's children, or of the file's objects, before the object
    // there has a name.
    std::string slotPlace(std::size_t parent, std::size_t index) const {
        return (parent == kTopLevel ? "" : placeOf(parent)) + entry(parent, index);
    }

    static std::string entry(std::size_t parent, std::size_t index) {
        return (parent == kTopLevel ? "objects[" : "/children[") + std::to_string(index) + "]";
    }

    std::string componentPlace(const PendingComponent& p) const {
        return placeOf(p.object) + "/components[" + std::to_string(p.index) + "] (" + p.component->kind() +
               ")";
    }

    Engine& engine_;
    StagedLoad staged_;
    std::vector<PendingObject> objects_;
    std::vector<PendingComponent> components_;
};

}  // namespace

std::optional<StagedLoad> SceneLoader::stage(const Json& file, const std::string& fileName) {
    Builder builder(engine_);
    try {
        if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
            // No place is given, as there is no object to point at yet.
            throw LoadError{"", "expected {\"objects\": [...]}"};
        }
        builder.build(file["objects"]);
        // Made only once the tree is complete, so that the paths resolved in applyAll can find
        // every object of the file.
        FileContext context(engine_, builder.tops());
        builder.applyAll(context);
    } catch (const LoadError& e) {
        // What was built goes with the builder: none of it was ever in the scene or ran a step.
        engine_.log().error(fileName + ": " + (e.place.empty() ? "" : e.place + ": ") + e.message);
        return std::nullopt;
    }
    return builder.take();
}

}  // namespace engine
