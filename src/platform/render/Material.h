#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/AssetField.h"
#include "platform/core/Math.h"

namespace engine {

class Engine;
class Texture;

// How a surface is drawn: named colour, texture and texture-offset properties, and whether it is
// see-through. The backend draws a surface in the "_BaseColor" colour multiplied by the "_BaseMap"
// picture (plain white when there is none); the offset is added to the mesh's texture coordinates and
// textures repeat, so moving the offset scrolls the picture across the surface. A transparent material
// blends by the alpha of that product and is drawn after the opaque ones; an opaque one ignores alpha.
//
// An authored material is one asset shared by everything that names it; a renderer hands out its own
// copy (see Renderer::material) so that one piece can change colour without repainting the others.
class Material {
  public:
    static constexpr std::string_view kBaseColor = "_BaseColor";
    static constexpr std::string_view kBaseMap = "_BaseMap";

    explicit Material(std::string name, bool transparent = false);

    // assets/PATH, e.g. "materials/arrow.json":
    //   {"transparent": true, "colors": {"_BaseColor": "#FF000080"},
    //    "textures": {"_BaseMap": "textures/arrow.png"}, "textureOffsets": {"_BaseMap": [0, 0.5]}}
    // Every key is optional; colours are "#RRGGBB[AA]" or [r, g, b, a] in 0..1, textures are asset
    // paths. Null when the file is missing or wrong (an unknown key, a bad value, a texture that does
    // not load), logged with the file and the place in it.
    static std::shared_ptr<Material> load(Engine& engine, const std::string& path);

    // An independent copy: changing it changes nothing else. The pictures themselves are shared, as
    // they never change.
    std::shared_ptr<Material> clone() const;

    // White when the property was never set.
    Color color(std::string_view property) const;
    void setColor(std::string_view property, Color color);
    // Null when the property has no texture.
    std::shared_ptr<Texture> texture(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // In texture units; (0, 0) when never set.
    glm::vec2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, glm::vec2 offset);

    bool transparent() const { return transparent_; }
    // The file it was loaded from; a copy keeps its original's, so the console still shows where a
    // renderer's own copy came from. Empty for a material made at run time.
    const std::string& assetPath() const { return assetPath_; }
    const std::string& name() const { return name_; }

    // Every property as JSON, in the form of a material file plus "name"; the main colour, texture and
    // offset are always listed, with their defaults when unset.
    void toJson(Json& out) const;

  private:
    std::string name_;
    std::string assetPath_;
    bool transparent_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, glm::vec2, std::less<>> textureOffsets_;
};

// A material field is authored as the path of a material file.
template <>
struct FieldCodec<std::shared_ptr<Material>> : AssetField<Material> {};

}  // namespace engine
