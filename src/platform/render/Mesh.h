#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Fields.h"

namespace engine {

// Triangles to draw, generated from a simple shape centred on the object's origin, with +y up.
// A mesh never changes once made, so a backend may upload it once and keep it while the mesh lives.
//
// Conventions the backend relies on:
// - every three indices make a triangle; seen from its front (the side its normals face) it turns
//   clockwise on the screen, which in this engine's left-handed space (+x right, +y up, +z forward)
//   means cross(b − a, c − a) points along the normal: draw with glFrontFace(GL_CW) and cull back faces;
// - normals have unit length;
// - texture coordinates lie in 0..1 with (0, 0) at the picture's bottom-left, and a picture reads the
//   right way round when its face is seen from the front.
class Material;

class Mesh {
  public:
    // Laid out for one interleaved vertex buffer: position, normal, uv, with no padding.
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
    };

    static std::shared_ptr<Mesh> box(glm::vec3 size);
    static std::shared_ptr<Mesh> sphere(float radius);
    // Upright along y, `height` from base to top.
    static std::shared_ptr<Mesh> cylinder(float radius, float height);
    // The base at the bottom, the tip at the top.
    static std::shared_ptr<Mesh> cone(float radius, float height);
    // `height` from end to end, the round ends included: at least twice the radius.
    static std::shared_ptr<Mesh> capsule(float radius, float height);
    // A ring lying flat around the y axis: `radius` to the middle of the tube, the tube `tubeRadius`
    // thick each way, less than `radius`.
    static std::shared_ptr<Mesh> torus(float radius, float tubeRadius);
    // A flat rectangle on x and z, facing up.
    static std::shared_ptr<Mesh> plane(glm::vec2 size);

    // The shape as authored: {"shape": "box", "size": [x, y, z]}, {"shape": "sphere", "radius": r},
    // {"shape": "cylinder" | "cone" | "capsule", "radius": r, "height": h},
    // {"shape": "torus", "radius": r, "tubeRadius": t}, {"shape": "plane", "size": [x, z]}. Sizes left
    // out take their defaults (a unit box, radius 0.5, height 1, capsule height 2, tube 0.25). Throws
    // FieldError naming the problem for an unknown shape or key, or a size that is not positive.
    // A mesh of a glTF binary, {"file": "meshes/NAME.glb", "mesh": MESH}, is read through a field
    // (see the codec below), which has the engine to load the file.
    static std::shared_ptr<Mesh> fromJson(const Json& description);
    // The authored form of this mesh, every size written out.
    void toJson(Json& out) const;

    // A mesh read from a file (see MeshFile): the vertices and triangles as they follow the
    // conventions above, and the material the file gives it, which a renderer that names none of its
    // own draws with (null: none).
    static std::shared_ptr<Mesh> fromFile(std::string file, std::string name, std::vector<Vertex> vertices,
                                          std::vector<std::uint32_t> indices,
                                          std::shared_ptr<Material> material);
    // Null for the engine's shapes.
    const std::shared_ptr<Material>& material() const { return material_; }

    // A round shape made for where it is seen: with the steps round it (and round a ring's tube) that
    // keep its outline within half a pixel of circles where a unit of the mesh's own space spans
    // `pixelsPerUnit` pixels on the screen, as the shape made for the largest screen is. Null when
    // this mesh needs all of its steps there, and for boxes, planes and the meshes of files. Made once
    // for each count of steps and kept with this mesh.
    std::shared_ptr<const Mesh> seenAt(float pixelsPerUnit) const;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

  private:
    class Builder;
    struct Shape {
        std::string name;
        glm::vec3 size{0.0f};  // box and plane (x, z in the first two)
        float radius = 0.0f;
        float height = 0.0f;
        float tubeRadius = 0.0f;
        int around = 0;  // a round shape's steps round its axis
        int rows = 0;    // and along a round end (each of a capsule's) or round a ring's tube
    };
    static std::shared_ptr<Mesh> round(Shape shape);

    Mesh(Shape shape, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    Shape shape_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // A mesh of a file: the file's asset path, the mesh's name there and the file's material for it.
    std::string file_;
    std::string meshName_;
    std::shared_ptr<Material> material_;
    mutable std::vector<std::shared_ptr<const Mesh>> fewerSteps_;  // made by seenAt()
};

static_assert(sizeof(Mesh::Vertex) == 8 * sizeof(float), "vertices are uploaded as they are");

// A mesh field is authored as its shape description, or as {"file": PATH, "mesh": NAME} for a mesh of a
// glTF binary under the assets; null for none.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void read(const Json& j, std::shared_ptr<Mesh>& mesh, LoadContext& c);
    static void write(const std::shared_ptr<Mesh>& mesh, Json& j, const SaveContext& c);
};

}  // namespace engine
