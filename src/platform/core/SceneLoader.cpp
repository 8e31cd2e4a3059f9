#include "platform/core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

// A load error with the place in the file where it was found.
struct LoadError {
    std::string place;
    std::string message;
};

struct PendingComponent {
    Component* component;
    const Json* json;
    std::string place;
};

class FileContext : public LoadContext {
  public:
    FileContext(Engine& engine, const std::vector<Object*>& tops) : engine_(engine), tops_(tops) {}

    Engine& engine() override { return engine_; }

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
    Object* find(const std::string& path) const {
        std::size_t start = 0;
        Object* current = nullptr;
        while (start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            current = current ? current->findChild(name) : top(name);
            if (!current || slash == std::string::npos) {
                return current;
            }
            start = slash + 1;
        }
        return current;
    }

    Object* top(const std::string& name) const {
        for (Object* o : tops_) {
            if (o->name() == name) {
                return o;
            }
        }
        return nullptr;
    }

    Engine& engine_;
    const std::vector<Object*>& tops_;
};

const std::string kObjectKeys[] = {"components", "children"};

void applyFields(Fields& fields, const Json& values, const std::vector<std::string>& skip,
                 LoadContext& context, const std::string& place) {
    for (const auto& [key, value] : values.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) {
            continue;
        }
        const Fields::Field* field = fields.field(key);
        if (!field) {
            throw LoadError{place, "unknown field '" + key + "'"};
        }
        if (!field->read) {
            throw LoadError{place, "field '" + key + "' is computed and cannot be set"};
        }
        try {
            field->read(value, context);
        } catch (const FieldError& e) {
            throw LoadError{place, "field '" + key + "': " + e.what()};
        } catch (const Json::exception& e) {
            throw LoadError{place, "field '" + key + "': " + e.what()};
        }
    }
}

class Builder {
  public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    Object& build(const Json& j, Object* parent, const std::string& place) {
        if (!j.is_object()) {
            throw LoadError{place, "expected an object"};
        }
        const std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        Object& object = engine_.createObject(name, parent);
        const std::string here = place + " '" + name + "'";
        objects_.push_back({&object, &j, here});
        if (j.contains("components")) {
            buildComponents(object, j["components"], here);
        }
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array()) {
                throw LoadError{here, "'children' must be a list"};
            }
            for (std::size_t i = 0; i < children.size(); ++i) {
                build(children[i], &object, here + "/children[" + std::to_string(i) + "]");
            }
        }
        return object;
    }

    void applyAll(LoadContext& context) {
        const std::vector<std::string> objectSkip(std::begin(kObjectKeys), std::end(kObjectKeys));
        for (const auto& [object, json, place] : objects_) {
            Fields fields;
            object->describe(fields);
            applyFields(fields, *json, objectSkip, context, place);
        }
        const std::vector<std::string> componentSkip = {"type", "enabled"};
        for (const PendingComponent& p : components_) {
            Fields fields;
            p.component->describe(fields);
            applyFields(fields, *p.json, componentSkip, context, p.place);
            if (p.json->contains("enabled")) {
                const Json& enabled = (*p.json)["enabled"];
                if (!enabled.is_boolean()) {
                    throw LoadError{p.place, "field 'enabled': expected true or false"};
                }
                p.component->setEnabled(enabled.get<bool>());
            }
        }
    }

    // Every object made so far, also those of a file that turned out bad.
    std::vector<Object*> created() const {
        std::vector<Object*> out;
        for (const PendingObject& p : objects_) {
            out.push_back(p.object);
        }
        return out;
    }

  private:
    void buildComponents(Object& object, const Json& list, const std::string& place) {
        if (!list.is_array()) {
            throw LoadError{place, "'components' must be a list"};
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            const std::string here = place + "/components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                throw LoadError{here, "a component needs a \"type\""};
            }
            const std::string kind = c["type"].get<std::string>();
            auto component = engine_.registry().create(kind);
            if (!component) {
                throw LoadError{here, "unknown component type '" + kind + "'"};
            }
            Component* raw = component.get();
            object.attach(std::move(component));
            components_.push_back({raw, &c, here + " (" + kind + ")"});
        }
    }

    struct PendingObject {
        Object* object;
        const Json* json;
        std::string place;
    };

    Engine& engine_;
    std::vector<PendingObject> objects_;
    std::vector<PendingComponent> components_;
};

}  // namespace

std::optional<std::vector<Object*>> SceneLoader::instantiate(const Json& file, const std::string& fileName,
                                                             Object* parent) {
    std::vector<Object*> tops;
    Builder builder(engine_);
    engine_.beginLoad();
    try {
        if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
            throw LoadError{"", "expected {\"objects\": [...]}"};
        }
        const Json& objects = file["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            tops.push_back(&builder.build(objects[i], parent, "objects[" + std::to_string(i) + "]"));
        }
        FileContext context(engine_, tops);
        builder.applyAll(context);
    } catch (const LoadError& e) {
        engine_.log().error(fileName + ": " + (e.place.empty() ? "" : e.place + ": ") + e.message);
        for (Object* o : builder.created()) {
            engine_.destroy(*o);
        }
        // Nothing of a refused file may run, not even its creation steps.
        engine_.endLoad();
        return std::nullopt;
    }
    engine_.endLoad();
    return tops;
}

}  // namespace engine
