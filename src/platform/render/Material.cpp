/*
 * Loads a material from a JSON file and keeps its properties in three tables keyed by name. Each
 * value passes through the codec of its type; one that does not fit raises a FieldError, which
 * gains its place in the file on the way up and ends in `load` as a log entry and a null result.
 * Writing to JSON goes through the same codecs in the other direction.
 */
#include "platform/render/Material.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

// Values inside a material file read with the same codecs as scene fields; a material has no objects
// to refer to.
class MaterialFileContext : public LoadContext {
  public:
    explicit MaterialFileContext(Engine& engine) : engine_(engine) {}
    Engine& engine() override { return engine_; }
    Object* resolveObject(const Json&) override { throw FieldError("a material cannot refer to objects"); }

  private:
    Engine& engine_;
};

// Reads one value with the codec of its type, naming its place in the file when it does not fit.
template <class T>
T readValue(const Json& value, const std::string& place, LoadContext& context) {
    T read{};
    try {
        FieldCodec<T>::read(value, read, context);
    } catch (const FieldError& e) {
        // With the key "colors/_BaseColor" as the place, the message starts "colors/_BaseColor: ";
        // `load` then puts the file's path before that.
        throw FieldError(place + ": " + e.what());
    }
    return read;
}

// Reads every entry of a {"PROPERTY": value} table.
template <class T, class Store>
void readTable(const Json& table, const std::string& key, LoadContext& context, Store store) {
    if (!table.is_object()) {
        throw FieldError(key + ": expected {\"PROPERTY\": value, ...}");
    }
    for (const auto& [property, value] : table.items()) {
        store(property, readValue<T>(value, key + "/" + property, context));
    }
}

// `transparent` is passed as its own reference because Material has no setter for it. Keys absent
// from the file leave the material's defaults as they were.
void readMaterial(const Json& file, Material& material, bool& transparent, LoadContext& context) {
    if (!file.is_object()) {
        throw FieldError("expected {\"colors\": ..., \"textures\": ..., ...}");
    }
    for (const auto& [key, value] : file.items()) {
        if (key == "transparent") {
            transparent = readValue<bool>(value, key, context);
        } else if (key == "colors") {
            readTable<Color>(value, key, context,
                             [&](const std::string& p, Color c) { material.setColor(p, c); });
        } else if (key == "textures") {
            readTable<std::shared_ptr<Texture>>(value, key, context, [&](const std::string& p, auto t) {
                material.setTexture(p, std::move(t));
            });
        } else if (key == "textureOffsets") {
            readTable<glm::vec2>(value, key, context,
                                 [&](const std::string& p, glm::vec2 o) { material.setTextureOffset(p, o); });
        } else {
            // Refusing the whole file makes a misspelt key show up in the log instead of being
            // silently dropped.
            throw FieldError("unknown key '" + key + "'");
        }
    }
}

// Writes a value the way the field codecs do; materials shown by the console carry no objects.
class NoObjects : public SaveContext {
  public:
    void writeObject(const Object*, Json& out) const override { out = nullptr; }
};

template <class T, class Map>
Json writeTable(const Map& map, std::string_view mainProperty, const T& mainDefault) {
    const NoObjects context;
    Json table = Json::object();
    // The default goes in first so that the loop below overwrites it when the main property has
    // been set; otherwise it stays.
    FieldCodec<T>::write(mainDefault, table[std::string(mainProperty)], context);
    for (const auto& [property, value] : map) {
        FieldCodec<T>::write(value, table[property], context);
    }
    return table;
}

}  // namespace

Material::Material(std::string name, bool transparent) : name_(std::move(name)), transparent_(transparent) {}

std::shared_ptr<Material> Material::load(Engine& engine, const std::string& path) {
    const auto file = engine.resources().loadJson(path);
    if (!file) {
        return nullptr;
    }
    // The name is the file name without folder or extension: "materials/arrow.json" gives "arrow".
    auto material = std::make_shared<Material>(std::filesystem::path(path).stem().string());
    material->assetPath_ = path;
    MaterialFileContext context(engine);
    try {
        readMaterial(*file, *material, material->transparent_, context);
    } catch (const FieldError& e) {
        engine.log().error(path + ": " + e.what());
        // Entries read before the bad one are discarded with the half-filled material, so the
        // caller never receives a partly loaded one.
        return nullptr;
    }
    return material;
}

std::shared_ptr<Material> Material::clone() const {
    // The implicit copy constructor duplicates the three tables, but of the textures only the
    // pointers, and carries over the name and the transparent flag.
    return std::make_shared<Material>(*this);
}

Color Material::color(std::string_view property) const {
    // The tables compare with std::less<>, so a string_view can be looked up without building a
    // string. Looking up never inserts, so asking for an unset property does not make it appear in
    // the JSON.
    const auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color(1.0f);
}

void Material::setColor(std::string_view property, Color color) {
    // Storing does need a string of its own, since the view may not outlive the call.
    colors_.insert_or_assign(std::string(property), color);
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
    const auto it = textures_.find(property);
    // A texture set to null and one never set look alike here, though the JSON lists the former as
    // an entry.
    return it != textures_.end() ? it->second : nullptr;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures_.insert_or_assign(std::string(property), std::move(texture));
}

glm::vec2 Material::textureOffset(std::string_view property) const {
    const auto it = textureOffsets_.find(property);
    return it != textureOffsets_.end() ? it->second : glm::vec2(0.0f);
}

void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
    textureOffsets_.insert_or_assign(std::string(property), offset);
}

void Material::toJson(Json& out) const {
    out = Json::object();
    out["name"] = name_;
    out["transparent"] = transparent_;
    out["colors"] = writeTable<Color>(colors_, kBaseColor, Color(1.0f));
    out["textures"] = writeTable<std::shared_ptr<Texture>>(textures_, kBaseMap, nullptr);
    out["textureOffsets"] = writeTable<glm::vec2>(textureOffsets_, kBaseMap, glm::vec2(0.0f));
}

}  // namespace engine
